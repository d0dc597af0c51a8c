// The terminal page: one program at a time in an xterm.js terminal of 25
// rows and 80, 132 or 200 columns (the choice beside it, remembered), so
// that a wide table of a command line shows unwrapped. Each program keeps
// its own command line in the field.
// The text programs read cooked lines, as from a terminal: the page echoes
// what is typed, erases with Backspace, hands the line over at Enter and
// ends the input at Ctrl-D on an empty line. matchchart takes raw keys and
// draws its own screen with escape sequences. window.rfkit is the handle
// the browser tests use.
'use strict';

const kPrograms = ['matchchart', 'tracecalc', 'carmix', 'lumpcalc', 'lossnet', 'twotone', 'qpoint'];
const kFullScreen = new Set(['matchchart']);

// Wider terminals take a smaller font, so that 132 columns fit a common
// window; 200 scroll sideways in their box where the window is narrower.
const kColumns = { 80: 15, 132: 13, 200: 11 };
const kColumnsKey = 'rfkit-terminal-columns';
function savedColumns() {
  let n = 80;
  try { n = Number(localStorage.getItem(kColumnsKey)) || 80; } catch (e) { n = 80; }
  return n in kColumns ? n : 80;
}
const columnChoice = document.getElementById('columns');
columnChoice.value = String(savedColumns());
const term = new Terminal({ cols: savedColumns(), rows: 25, convertEol: true, scrollback: 5000,
                            fontFamily: 'DejaVu Sans Mono, monospace', fontSize: kColumns[savedColumns()], cursorBlink: false });
term.open(document.getElementById('terminal'));
columnChoice.addEventListener('change', () => {
  const n = Number(columnChoice.value);
  try { localStorage.setItem(kColumnsKey, String(n)); } catch (e) { /* not kept: private window */ }
  term.options.fontSize = kColumns[n];
  term.resize(n, 25);
});

// The command line typed for each program, shown again when it is chosen.
const argumentsField = document.getElementById('arguments');
const commandLines = new Map();
let fieldProgram = null;
argumentsField.addEventListener('input', () => { if (fieldProgram) commandLines.set(fieldProgram, argumentsField.value); });
function showCommandLineOf(program) {
  if (program === fieldProgram) return;
  fieldProgram = program;
  argumentsField.value = commandLines.get(program) || '';
}

const statusLine = document.getElementById('status');
const encoder = new TextEncoder();
let run = null;       // the running program's state
let generation = 0;   // so that an old run's callbacks do nothing

function newRunState(program) {
  return {
    program, echo: true, line: [], queue: [], ended: false, closed: false, waiter: null,
    lineMode: false, sleepScale: 1, waitingRaw: false, stdout: [], stderr: [], instance: null, status: null,
  };
}

function wake(state) {
  const w = state.waiter;
  state.waiter = null;
  if (w) w();
}

function waitForInput(state, timeoutMs) {
  return new Promise((resolve) => {
    let timer = null;
    state.waiter = () => { if (timer) clearTimeout(timer); resolve(); };
    if (timeoutMs >= 0) timer = setTimeout(() => { state.waiter = null; resolve(); }, timeoutMs);
  });
}

function takeInto(state, buffer, size) {
  const n = Math.min(size, state.queue.length);
  state.instance.HEAPU8.set(state.queue.splice(0, n), buffer);
  return n;
}

/// Bytes typed at the keyboard (or by a test) through the line discipline.
function typed(state, bytes) {
  if (kFullScreen.has(state.program)) {
    state.queue.push(...bytes);
    wake(state);
    return;
  }
  for (const b of bytes) {
    if (b === 13 || b === 10) {
      if (state.echo) term.write('\r\n');
      state.queue.push(...state.line, 10);
      state.line = [];
      wake(state);
    } else if (b === 127 || b === 8) {
      if (state.line.length) {
        state.line.pop();
        if (state.echo) term.write('\b \b');
      }
    } else if (b === 4) {
      if (state.line.length === 0) state.ended = true;
      state.queue.push(...state.line);
      state.line = [];
      wake(state);
    } else if (b === 3) {
      stop();
      return;
    } else if (b >= 32 || b === 9) {
      state.line.push(b);
      if (state.echo) term.write(new Uint8Array([b]));
    }
  }
}

term.onData((data) => { if (run) typed(run, encoder.encode(data)); });

function showFiles(files) {
  const list = document.getElementById('files');
  list.replaceChildren();
  for (const [name, bytes] of files) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes]));
    link.download = name;
    link.textContent = `${name} (${bytes.length} bytes)`;
    item.appendChild(link);
    list.appendChild(item);
  }
}

let outputPending = [];
function flushOutput() {
  if (outputPending.length) term.write(new Uint8Array(outputPending));
  outputPending = [];
}

// Files the user gave, put into the program's folder at every start.
let givenFiles = [];
document.getElementById('give').addEventListener('change', async (e) => {
  const added = await Promise.all(Array.from(e.target.files, async (f) => ({
    name: rfkitFileName(f.name, 'file'),
    bytes: new Uint8Array(await f.arrayBuffer()),
  })));
  givenFiles = givenFiles.filter((g) => !added.some((a) => a.name === g.name)).concat(added);
  document.getElementById('given').replaceChildren(...givenFiles.map((g) => {
    const item = document.createElement('li');
    item.textContent = `${g.name} (${g.bytes.length} bytes, given)`;
    return item;
  }));
});

async function start(program, args = [], { echo = true, files = givenFiles, sleepScale = 1 } = {}) {
  stop();
  const mine = ++generation;
  const state = newRunState(program);
  state.echo = echo;
  state.sleepScale = sleepScale;
  run = state;
  showCommandLineOf(program);
  term.reset();
  document.querySelectorAll('#programs button').forEach((b) => b.classList.toggle('chosen', b.textContent === program));
  statusLine.textContent = 'loading ' + program + ' ...';
  const live = () => mine === generation;
  const hooks = {
    readInput: async (buffer, size) => {
      flushOutput();
      while (live() && state.queue.length === 0 && !state.ended && !state.closed) await waitForInput(state, -1);
      if (!live()) return 0;
      const n = takeInto(state, buffer, size);
      if (n === 0) state.ended = false;  // one end of input, as a terminal gives it
      return n;
    },
    stdout: (b) => {
      if (b === null || b === undefined || !live()) return;
      state.stdout.push(b & 255);
      outputPending.push(b & 255);
      if (outputPending.length === 1) queueMicrotask(flushOutput);
    },
    stderr: (b) => {
      if (b === null || b === undefined || !live()) return;
      state.stderr.push(b & 255);
      outputPending.push(b & 255);
      if (outputPending.length === 1) queueMicrotask(flushOutput);
    },
  };
  // With arguments too: --load starts the full-screen dialogue.
  if (kFullScreen.has(program)) {
    Object.assign(hooks, {
      terminalWrite: (bytes) => { if (live()) { flushOutput(); term.write(bytes); } },
      terminalRead: async (buffer, size, timeoutMs) => {
        if (!live()) return -1;
        if (state.queue.length === 0 && timeoutMs !== 0) {
          state.waitingRaw = true;
          await waitForInput(state, timeoutMs);
          state.waitingRaw = false;
        }
        if (!live()) return -1;
        return takeInto(state, buffer, size);
      },
      terminalLineMode: (on) => { state.lineMode = on; },
      terminalSleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms * state.sleepScale)),
    });
  }
  const started = await rfkitRun(program, { args, files, hooks });
  if (!live()) return;
  state.instance = started.instance;
  state.files = started.files;
  statusLine.textContent = program + ' is running';
  state.finished = started.finished.then(({ status, error }) => {
    flushOutput();
    state.status = status;
    if (live()) {
      statusLine.textContent = error ? error : `${program} ended (exit status ${status})`;
      showFiles(started.files());
    }
    return status;
  });
  const refresh = setInterval(() => {
    if (!live() || state.status !== null) { clearInterval(refresh); return; }
    showFiles(started.files());
  }, 2000);
  term.focus();
}

function stop() {
  if (!run) return;
  const old = run;
  run = null;
  ++generation;
  old.ended = true;
  wake(old);
}

const nav = document.getElementById('programs');
for (const p of kPrograms) {
  const button = document.createElement('button');
  button.textContent = p;
  button.addEventListener('click', () => start(p));
  nav.appendChild(button);
}
document.getElementById('restart').addEventListener('click', () => start(run ? run.program : chosen()));
document.getElementById('command-line').addEventListener('submit', (e) => {
  e.preventDefault();
  const text = argumentsField.value.trim();
  const args = text ? text.match(/"[^"]*"|\S+/g).map((a) => a.replace(/^"|"$/g, '')) : [];
  start(run ? run.program : chosen(), args);
});

function chosen() {
  const p = new URLSearchParams(location.search).get('program');
  return kPrograms.includes(p) ? p : 'matchchart';
}

// The handle for the browser tests.
window.rfkit = {
  start: (program, args, options) => start(program, args || [], options || {}),
  type: (latin1) => typed(run, Uint8Array.from(latin1, (c) => c.charCodeAt(0))),
  /// Bytes straight into standard input, as from a pipe (no line discipline);
  /// `end` closes the pipe: every later read finds the end of the input.
  pipe: (latin1, end = true) => {
    run.queue.push(...Uint8Array.from(latin1, (c) => c.charCodeAt(0)));
    if (end) run.closed = true;
    wake(run);
  },
  state: () => (run ? { program: run.program, waitingRaw: run.waitingRaw && run.queue.length === 0,
                        lineMode: run.lineMode, status: run.status } : null),
  finished: () => run.finished,
  stdout: () => String.fromCharCode(...(run ? run.stdout : [])),
  file: (name) => { const f = run.files().get(name); return f ? String.fromCharCode(...f) : null; },
  lines: () => {
    const buffer = term.buffer.active;
    const out = [];
    for (let i = 0; i < buffer.length; ++i) {
      const line = buffer.getLine(i);
      const text = line.translateToString(true);
      if (line.isWrapped && out.length) out[out.length - 1] += text;
      else out.push(text);
    }
    while (out.length && out[out.length - 1] === '') out.pop();
    return out;
  },
  /// The columns and how many rows of the buffer continue a wrapped line.
  columns: () => term.cols,
  wrapped: () => {
    const buffer = term.buffer.active;
    let n = 0;
    for (let i = 0; i < buffer.length; ++i) if (buffer.getLine(i).isWrapped) ++n;
    return n;
  },
  screen: () => {
    const buffer = term.buffer.active;
    const rows = [];
    for (let i = 0; i < term.rows; ++i) rows.push(buffer.getLine(buffer.baseY + i).translateToString(false));
    return rows;
  },
};

start(chosen());
