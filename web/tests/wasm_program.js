// Runs a WebAssembly program of the site under Node: the typed script as its
// standard input (both std::cin and the C streams), its standard output and
// error kept as bytes, files set up in and read back from its in-memory
// folder. One compiled module per program serves every run.
'use strict';
const fs = require('fs');
const path = require('path');

const compiled = new Map();

// Each instance would add its own process handlers that rethrow any other
// instance's exit; one handler for all of them takes every exit as done.
function ownProcessHandlers() {
  process.removeAllListeners('uncaughtException');
  process.removeAllListeners('unhandledRejection');
  const handler = (e) => {
    if (e && e.name === 'ExitStatus') return;
    console.error(e);
    process.exit(2);
  };
  process.on('uncaughtException', handler);
  process.on('unhandledRejection', handler);
}

function programOf(site, name) {
  if (!compiled.has(name)) {
    compiled.set(name, {
      factory: require(path.resolve(site, name + '.js')),
      module: new WebAssembly.Module(fs.readFileSync(path.resolve(site, name + '.wasm'))),
    });
  }
  return compiled.get(name);
}

const kFolder = '/run';

/// Resolves to { status, stdout, stderr, files: Map(name -> bytes), error }.
function runProgram(site, name, { input = '', args = [], setupFiles = [], setupDirs = [], timeoutMs = 60000 }) {
  const program = programOf(site, name);
  const bytes = Buffer.from(input, 'latin1');
  let at = 0;
  const stdout = [], stderr = [];
  return new Promise((resolve) => {
    let instance = null;
    let finished = false;
    const timer = setTimeout(() => finish(null, 'the program did not end within ' + timeoutMs / 1000 + ' s'), timeoutMs);
    function finish(status, error) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      const files = new Map();
      try {
        for (const entry of instance.FS.readdir(kFolder)) {
          if (entry === '.' || entry === '..') continue;
          const file = kFolder + '/' + entry;
          if (instance.FS.isFile(instance.FS.stat(file).mode))
            files.set(entry, Buffer.from(instance.FS.readFile(file)).toString('latin1'));
        }
      } catch (e) { /* no folder: nothing kept */ }
      resolve({ status, error: error || '', stdout: Buffer.from(stdout).toString('latin1'),
                stderr: Buffer.from(stderr).toString('latin1'), files });
    }
    const options = {
      noInitialRun: true,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(program.module, imports).then((i) => receive(i));
        return {};
      },
      stdin: () => (at < bytes.length ? bytes[at++] : null),
      stdout: (b) => { if (b !== null && b !== undefined) stdout.push(b & 255); },
      stderr: (b) => { if (b !== null && b !== undefined) stderr.push(b & 255); },
      readInput(buffer, size) {
        const n = Math.min(size, bytes.length - at);
        instance.HEAPU8.set(bytes.subarray(at, at + n), buffer);
        at += n;
        return n;
      },
      print: (text) => { for (const b of Buffer.from(text + '\n')) stdout.push(b); },
      printErr: (text) => { for (const b of Buffer.from(text + '\n')) stderr.push(b); },
      onExit: (status) => setImmediate(() => finish(status)),
      // The status arrives through onExit; the process itself goes on.
      quit: (status, toThrow) => { throw toThrow; },
      onAbort: (what) => finish(null, 'aborted: ' + what),
    };
    const started = program.factory(options);
    ownProcessHandlers();
    started.then((m) => {
      instance = m;
      m.FS.mkdir(kFolder);
      for (const d of setupDirs) m.FS.mkdir(kFolder + '/' + d);
      for (const f of setupFiles) m.FS.writeFile(kFolder + '/' + f.name, Buffer.from(f.bytes, 'latin1'));
      m.FS.chdir(kFolder);
      try {
        m.callMain(args);
      } catch (e) {
        if (!(e && e.name === 'ExitStatus')) finish(null, 'threw: ' + e);
      }
    }, (e) => finish(null, 'cannot start: ' + e));
  });
}

module.exports = { runProgram };
