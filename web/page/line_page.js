// The line page: tracecalc's command line as a form. The structures (the
// closed-form models and the field solver's) and their options are read
// from tracecalc's own --help, run in the page, so the form always offers
// what the program takes; a file option is a file picker whose file is put
// into the program's folder. Each change runs "tracecalc <structure>
// <options> --json" (the field solve when asked, it takes longer) and shows
// its rows to six significant digits (or the reader's choice), as the
// command line's table does, each
// column headed with the unit its key carries; the full value is in each
// cell's tooltip, in what is copied and in the CSV and JSON offered. A
// sweep (an option given a list or a range) is also drawn: the same run
// writes "--plot rows.svg" into the program's folder, and the page shows
// that file as an image under the table and offers it.
'use strict';

const structureChoice = document.getElementById('structure');
const optionsForm = document.getElementById('options');
const results = document.getElementById('results');
const message = document.getElementById('message');
const commandShown = document.getElementById('command');
const downloads = document.getElementById('downloads');
const solveButton = document.getElementById('solve');
const plotShown = document.getElementById('plot');
const kPlot = 'rows.svg';
const kPinnedColumns = 2;
let latest = 0;            // a run a newer one overtook shows nothing
let picked = new Map();    // option -> { name, bytes } of a file given to it
let downloadUrls = [];
let pending = null;        // the timer of a run waiting for typing to pause

/// The "  --name VALUE   text" lines of a help text (any upper-case word
/// after the name stands for a value: VALUE, TEXT, NAME, FILE).
function optionsOf(help) {
  const out = [];
  for (const line of help.split('\n')) {
    const m = /^\s+--([a-z][a-z0-9-]*)( [A-Z][A-Z_:]*)?(?:\s+Excludes:\s+\S+)?\s+(.*)$/.exec(line);
    if (!m || ['help', 'csv', 'json', 'version', 'plot'].includes(m[1])) continue;
    const value = m[2] ? m[2].trim() : '';
    out.push({ name: m[1], takesValue: Boolean(value), text: m[3],
               file: value === 'FILE' || /\bfile\b/i.test(m[3]) });
  }
  return out;
}

/// The subcommands a help text lists: [{ name, text }].
function subcommandsOf(help) {
  const names = [];
  let inList = false;
  for (const line of help.split('\n')) {
    if (line.startsWith('Subcommands:')) { inList = true; continue; }
    if (inList) {
      const m = /^\s+([a-z]+)\s+(.*)$/.exec(line);
      if (m) names.push({ name: m[1], text: m[2] });
      else if (line.trim() === '') break;
    }
  }
  return names;
}

/// The laminates `tracecalc substrates --json` lists: [{ name, text }].
async function laminateList() {
  const { stdout } = await rfkitCommand('tracecalc', ['substrates', '--json']);
  let rows;
  try { rows = JSON.parse(stdout); } catch (e) { return []; }
  if (!Array.isArray(rows)) return [];
  return rows.map((l) => ({
    name: l.substrate,
    text: `${l.substrate} (${l.description}): er ${l.er}, tand ${l.tand} at ${l.f_GHz} GHz; ${l.heights_mm} mm`,
  }));
}

/// The unit in an option's help text: "(mm; above 0)" gives "mm".
function unitOf(text) {
  const m = /\(([A-Za-z/·µ]+)(?:;[^()]*)?\)\s*$/.exec(text);
  return m && !/^(above|from)$/.test(m[1]) ? m[1] : '';
}

async function structures() {
  const { stdout } = await rfkitCommand('tracecalc', ['--help']);
  const top = subcommandsOf(stdout);
  const out = top.filter((s) => s.name !== 'solve').map((s) => ({ value: s.name, label: s.name, text: s.text, group: 'models' }));
  if (top.some((s) => s.name === 'solve')) {
    const solve = await rfkitCommand('tracecalc', ['solve', '--help']);
    for (const s of subcommandsOf(solve.stdout))
      out.push({ value: 'solve ' + s.name, label: s.name + ' (field solve)', text: s.text, group: 'solve' });
  }
  return out;
}

const isSolve = () => structureChoice.value.startsWith('solve ');
/// A field solve runs (the solver's structures, or --verify beside a model):
/// it waits for Solve rather than running at each keystroke.
const solves = () => isSolve() || Boolean(optionsForm.querySelector('input[name="verify"]:checked'));

async function showForm(structure) {
  const { stdout } = await rfkitCommand('tracecalc', structure.split(' ').concat(['--help']));
  optionsForm.replaceChildren();
  picked = new Map();
  const laminates = optionsOf(stdout).some((o) => o.name === 'substrate') ? await laminateList() : [];
  for (const option of optionsOf(stdout)) {
    const label = document.createElement('label');
    const unit = unitOf(option.text);
    label.textContent = option.name;
    if (unit) {
      const u = document.createElement('span');
      u.className = 'unit';
      u.textContent = ' ' + unit;
      label.appendChild(u);
    }
    label.title = option.text;
    const input = document.createElement('input');
    input.name = option.name;
    input.title = option.text;
    label.htmlFor = input.id = 'option-' + option.name;
    if (option.file) {
      input.type = 'file';
      input.accept = '.csv,.txt,text/csv,text/plain';
      input.addEventListener('change', async () => {
        const file = input.files[0];
        if (file) picked.set(option.name, { name: rfkitFileName(file.name, option.name + '.csv'), bytes: new Uint8Array(await file.arrayBuffer()) });
        else picked.delete(option.name);
        update();
      });
    } else if (option.takesValue) {
      input.spellcheck = false;
      input.placeholder = option.text.length > 40 ? option.text.slice(0, 38) + '…' : option.text;
      if (option.name === 'substrate' && laminates.length) {
        const list = document.createElement('datalist');
        list.id = 'laminates';
        for (const l of laminates) { const o = new Option(l.text, l.name); list.appendChild(o); }
        optionsForm.appendChild(list);
        input.setAttribute('list', 'laminates');
      }
      input.addEventListener('input', changed);
    } else {
      input.type = 'checkbox';
      input.addEventListener('input', changed);
    }
    optionsForm.append(label, input);
  }
  solveButton.hidden = !solves();
  results.replaceChildren();
  downloads.replaceChildren();
  plotShown.replaceChildren();
  message.textContent = '';
  delete document.body.dataset.rows;
  delete document.body.dataset.shownCommand;
  update();
}

function argumentsNow() {
  const args = structureChoice.value.split(' ');
  const words = args.length;
  for (const input of optionsForm.querySelectorAll('input')) {
    if (input.type === 'checkbox') { if (input.checked) args.push('--' + input.name); }
    else if (input.type === 'file') { if (picked.has(input.name)) args.push('--' + input.name, picked.get(input.name).name); }
    else if (input.value.trim() !== '') args.push('--' + input.name, input.value.trim());
  }
  return { args, given: args.length > words };
}

/// The words that ask for the plot: where an option is given a list or a
/// range, and no --input (whose rows are cases, not a sweep) or picked file
/// of the plot's name is in the way.
function plotWords(args) {
  const values = args.filter((a, i) => i > 0 && args[i - 1].startsWith('--'));
  const swept = values.some((v) => /[,:]/.test(v));
  const clash = Array.from(picked.values()).some((f) => f.name === kPlot);
  return swept && !picked.has('input') && !clash ? ['--plot', kPlot] : [];
}

/// A change of the form: the closed-form models answer at once, after a
/// short pause in the typing; the field solve waits for Solve.
function changed() {
  clearTimeout(pending);
  solveButton.hidden = !solves();
  if (solves()) { showCommand(); return; }
  pending = setTimeout(update, 120);
}

function showCommand() {
  const { args } = argumentsNow();
  commandShown.textContent = ['tracecalc'].concat(args, ['--json'], plotWords(args)).join(' ');
  return args;
}

/// A number as C's %.<digits>g writes it (%.6g is what the command line's
/// table shows); digits 0 gives the full value.
function significant(v, digits) {
  if (!Number.isFinite(v) || digits === 0) return String(v);
  if (v === 0) return Object.is(v, -0) ? '-0' : '0';
  const exponential = v.toExponential(digits - 1);
  const exponent = Number(exponential.slice(exponential.indexOf('e') + 1));
  const trim = (text) => (text.includes('.') ? text.replace(/0+$/, '').replace(/\.$/, '') : text);
  if (exponent < -4 || exponent >= digits) {
    const [mantissa] = exponential.split('e');
    return `${trim(mantissa)}e${exponent < 0 ? '-' : '+'}${String(Math.abs(exponent)).padStart(2, '0')}`;
  }
  return trim(v.toFixed(digits - 1 - exponent));
}

// The digits shown: 6 unless the reader chose others (kept by the browser).
const digitsChoice = document.getElementById('digits');
const kDigitsKey = 'rfkit-line-digits';
try { const kept = localStorage.getItem(kDigitsKey); if (kept !== null && Array.from(digitsChoice.options).some((o) => o.value === kept)) digitsChoice.value = kept; } catch (e) { /* not kept */ }
const digitsNow = () => Number(digitsChoice.value);
function showDigits() {
  for (const td of document.querySelectorAll('#line-results td[data-number]')) td.textContent = significant(Number(td.dataset.full), digitsNow());
  const table = document.getElementById('line-results');
  if (table) pinColumns(table);
}
digitsChoice.addEventListener('change', () => {
  try { localStorage.setItem(kDigitsKey, digitsChoice.value); } catch (e) { /* not kept */ }
  showDigits();
});

// Unit words as keys carry them (Zo_ohm, alpha_dB_per_m, Zo_error_pct).
const kUnitWords = {
  mm: 'mm', um: 'µm', mil: 'mil', m: 'm', ohm: 'Ω', mS: 'mS', S: 'S', GHz: 'GHz', MHz: 'MHz', kHz: 'kHz', Hz: 'Hz',
  ps: 'ps', ns: 'ns', s: 's', pct: '%', dB: 'dB', deg: '°', nH: 'nH', uH: 'µH', pF: 'pF', nF: 'nF', per: '/',
};

/// "alpha_c_dB_per_m" -> { name: "alpha_c", unit: "dB/m" }; the unit is the
/// longest tail of the key made of unit words alone.
function keyParts(key) {
  const words = key.split('_');
  for (let i = 1; i < words.length; ++i) {
    const tail = words.slice(i);
    if (tail.every((w) => w in kUnitWords) && tail[0] !== 'per' && tail[tail.length - 1] !== 'per')
      return { name: words.slice(0, i).join('_'), unit: tail.map((w) => kUnitWords[w]).join('') };
  }
  return { name: key, unit: '' };
}

/// The keys whose values the program wrote as whole numbers (a count), not
/// as doubles that happen to be whole ("2.0").
function wholeKeys(json) {
  const out = new Set();
  for (const m of json.matchAll(/"([^"]+)": (-?\d+)(?=[,\n\r}])/g)) out.add(m[1]);
  return out;
}

function offer(name, text, type, label) {
  const url = URL.createObjectURL(new Blob([text], { type }));
  downloadUrls.push(url);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.textContent = label;
  a.dataset.file = name;
  return a;
}

function drawTable(rows, whole) {
  const keys = [];
  for (const row of rows) for (const k of Object.keys(row)) if (!keys.includes(k)) keys.push(k);
  const table = document.createElement('table');
  table.id = 'line-results';
  const head = table.createTHead().insertRow();
  for (const k of keys) {
    const th = document.createElement('th');
    const { name, unit } = keyParts(k);
    th.textContent = name;
    th.dataset.key = k;
    th.title = k;
    const u = document.createElement('span');
    u.className = 'unit';
    u.textContent = unit || '\u00a0';
    th.append(document.createElement('br'), u);
    head.appendChild(th);
  }
  const body = table.createTBody();
  for (const row of rows) {
    const tr = body.insertRow();
    for (const k of keys) {
      const td = tr.insertCell();
      const v = row[k];
      td.dataset.key = k;
      if (v === undefined || v === null) continue;
      const full = String(v);
      td.dataset.full = full;
      if (typeof v === 'number' && !whole.has(k)) {
        td.textContent = significant(v, digitsNow());
        td.dataset.number = 'yes';
        td.title = full;
      } else {
        td.textContent = full;
        if (typeof v !== 'number') td.className = 'text';
      }
    }
  }
  results.replaceChildren(table);
  pinColumns(table);
}

/// The first columns stay in view while the table scrolls sideways in its box.
function pinColumns(table) {
  const first = table.tHead.rows[0];
  let left = 0;
  for (let i = 0; i < Math.min(kPinnedColumns, first.cells.length); ++i) {
    for (const row of table.rows) {
      const cell = row.cells[i];
      cell.classList.add('pinned');
      cell.style.left = left + 'px';
    }
    left += first.cells[i].getBoundingClientRect().width;
  }
}

async function update() {
  clearTimeout(pending);
  const mine = ++latest;
  const { given } = argumentsNow();
  const args = showCommand();
  if (!given) {
    results.replaceChildren();
    downloads.replaceChildren();
    plotShown.replaceChildren();
    message.textContent = '';
    return;
  }
  const files = Array.from(picked.values());
  if (solves()) message.textContent = 'solving ...';
  let plot = plotWords(args);
  let run = await rfkitCommand('tracecalc', args.concat(['--json'], plot), files);
  if (mine !== latest) return;
  if (plot.length && run.status === 2 && run.stdout === '') {
    // The program draws no plot of these (a list of one value): the rows alone.
    plot = [];
    run = await rfkitCommand('tracecalc', args.concat(['--json']), files);
    if (mine !== latest) return;
    commandShown.textContent = ['tracecalc'].concat(args, ['--json']).join(' ');
  }
  let rows = null;
  try { rows = JSON.parse(run.stdout); } catch (e) { rows = null; }
  message.textContent = (run.error || run.stderr).trim();
  for (const url of downloadUrls) URL.revokeObjectURL(url);
  downloadUrls = [];
  results.replaceChildren();
  downloads.replaceChildren();
  plotShown.replaceChildren();
  if (!Array.isArray(rows)) return;
  drawTable(rows, wholeKeys(run.stdout));
  // The CSV is the program's own, with every value whole: the same command
  // run again with --csv when it is first asked for (a field solve is not
  // run twice for nothing).
  const stem = 'tracecalc-' + args.slice(0, isSolve() ? 2 : 1).join('-');
  const csvLink = offer(stem + '.csv', '', 'text/csv', 'the rows (CSV)');
  csvLink.removeAttribute('href');
  csvLink.href = '#';
  csvLink.addEventListener('click', async (e) => {
    if (csvLink.dataset.made === 'yes') return;
    e.preventDefault();
    if (csvLink.dataset.made === 'running') return;
    csvLink.dataset.made = 'running';
    const csv = await rfkitCommand('tracecalc', args.concat(['--csv']), files);
    const url = URL.createObjectURL(new Blob([csv.stdout], { type: 'text/csv' }));
    downloadUrls.push(url);
    csvLink.href = url;
    csvLink.dataset.made = 'yes';
    csvLink.click();
  });
  downloads.replaceChildren(offer(stem + '.json', run.stdout, 'application/json', 'the rows (JSON)'), document.createTextNode(' '), csvLink);
  // An image, not inline markup: the plot is shown, never run.
  if (plot.length && rows.length > 1 && run.files.has(kPlot)) {
    const link = offer(stem + '.svg', run.files.get(kPlot), 'image/svg+xml', 'the plot (SVG)');
    downloads.append(document.createTextNode(' '), link);
    const img = document.createElement('img');
    img.src = link.href;
    img.alt = 'each output of the rows against the swept input';
    img.id = 'plot-image';
    plotShown.replaceChildren(img);
  }
  document.body.dataset.rows = JSON.stringify(rows);
  document.body.dataset.shownCommand = commandShown.textContent;
}

// Copying cells of the table copies their full values, tab-separated.
document.addEventListener('copy', (e) => {
  const selection = document.getSelection();
  const table = document.getElementById('line-results');
  if (!table || !selection || selection.isCollapsed || !selection.containsNode(table, true)) return;
  const lines = [];
  for (const row of table.rows) {
    const cells = Array.from(row.cells).filter((c) => selection.containsNode(c, true));
    const text = (c) => (c.tagName === 'TH' ? c.dataset.key : c.dataset.full !== undefined ? c.dataset.full : '');
    if (cells.length) lines.push(cells.map(text).join('\t'));
  }
  if (!lines.length) return;
  e.clipboardData.setData('text/plain', lines.join('\n') + '\n');
  e.preventDefault();
});

structureChoice.addEventListener('change', () => showForm(structureChoice.value));
optionsForm.addEventListener('submit', (e) => { e.preventDefault(); update(); });
solveButton.addEventListener('click', update);

(async () => {
  const groups = { models: 'Closed-form models', solve: 'Field solver' };
  const made = {};
  for (const s of await structures()) {
    if (!made[s.group]) {
      made[s.group] = document.createElement('optgroup');
      made[s.group].label = groups[s.group];
      structureChoice.appendChild(made[s.group]);
    }
    const option = new Option(s.label, s.value);
    option.title = s.text;
    made[s.group].appendChild(option);
  }
  const wanted = new URLSearchParams(location.search).get('structure');
  if (wanted && Array.from(structureChoice.options).some((o) => o.value === wanted)) structureChoice.value = wanted;
  await showForm(structureChoice.value);
  document.body.dataset.ready = 'yes';
})();
