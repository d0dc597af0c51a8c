// Runs the suite's WebAssembly programs in the page: each program's script
// and compiled module are fetched once, and every run is a fresh instance
// with its own in-memory folder (/run), arguments, standard streams and,
// for matchchart, the page's terminal link.
'use strict';

const rfkitPrograms = new Map();

function rfkitLoad(name) {
  if (!rfkitPrograms.has(name)) {
    rfkitPrograms.set(name, (async () => {
      await new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = name + '.js';
        script.onload = resolve;
        script.onerror = () => reject(new Error('cannot load ' + name + '.js'));
        document.head.appendChild(script);
      });
      const response = await fetch(name + '.wasm');
      if (!response.ok) throw new Error('cannot load ' + name + '.wasm');
      const module = await WebAssembly.compileStreaming(response);
      return { factory: window['rfkit_' + name], module };
    })());
  }
  return rfkitPrograms.get(name);
}

const kRunFolder = '/run';

/// A name a user's file can have in the program's folder: its own where it
/// is plain, with other characters and leading dots made harmless, or
/// `fallback` where nothing of it is left or it is absurdly long.
function rfkitFileName(name, fallback) {
  const plain = String(name).replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '');
  return plain && plain.length <= 100 ? plain : fallback;
}

/// Starts `name` and gives { instance, finished (a promise of the exit
/// status), files() (Map of name to Uint8Array) }. `hooks` may hold
/// readInput, stdin, stdout, stderr, terminalWrite, terminalRead,
/// terminalLineMode, each as the program's Module expects it.
async function rfkitRun(name, { args = [], files = [], hooks = {} } = {}) {
  const program = await rfkitLoad(name);
  let settle;
  const finished = new Promise((resolve) => { settle = resolve; });
  let done = false;
  const end = (status, error) => { if (!done) { done = true; settle({ status, error: error || '' }); } };
  const options = Object.assign({
    noInitialRun: true,
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(program.module, imports).then((instance) => receive(instance));
      return {};
    },
    readInput: () => 0,
    stdin: () => null,
    stdout: () => {},
    stderr: () => {},
    print: () => {},
    printErr: () => {},
    onExit: (status) => end(status),
    onAbort: (what) => end(null, 'the program stopped: ' + what),
    quit: (status, toThrow) => { throw toThrow; },
  }, hooks);
  const instance = await program.factory(options);
  instance.FS.mkdir(kRunFolder);
  for (const f of files) instance.FS.writeFile(kRunFolder + '/' + f.name, Uint8Array.from(f.bytes));
  instance.FS.chdir(kRunFolder);
  const readFiles = () => {
    const out = new Map();
    for (const entry of instance.FS.readdir(kRunFolder)) {
      const path = kRunFolder + '/' + entry;
      if (entry !== '.' && entry !== '..' && instance.FS.isFile(instance.FS.stat(path).mode))
        out.set(entry, instance.FS.readFile(path));
    }
    return out;
  };
  setTimeout(() => {
    try {
      instance.callMain(args);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) end(null, String(e));
    }
  }, 0);
  return { instance, finished, files: readFiles };
}

/// Runs a command line to its end: { status, stdout, stderr, files, error }.
async function rfkitCommand(name, args, files = []) {
  const stdout = [], stderr = [];
  const run = await rfkitRun(name, {
    args, files,
    hooks: {
      stdout: (b) => { if (b !== null && b !== undefined) stdout.push(b & 255); },
      stderr: (b) => { if (b !== null && b !== undefined) stderr.push(b & 255); },
    },
  });
  const { status, error } = await run.finished;
  const decode = (bytes) => new TextDecoder().decode(new Uint8Array(bytes));
  return { status, error, stdout: decode(stdout), stderr: decode(stderr), files: run.files() };
}

window.addEventListener('unhandledrejection', (e) => {
  if (e.reason && e.reason.name === 'ExitStatus') e.preventDefault();
});
window.addEventListener('error', (e) => {
  if (e.error && e.error.name === 'ExitStatus') e.preventDefault();
});
