// Runs a native program of the suite in a fresh temporary folder holding the
// given files, as the web tests' reference: its exit status, standard output
// and error, and the files it wrote there, all as latin1 texts.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

/// `files` maps a name to its bytes (a latin1 text or a Buffer). Resolves
/// nothing: returns { status, stdout, stderr, files: Map(name -> text), error }.
function runNative(bin, program, args, files) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), `rfkit-${program}-`));
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes, 'latin1');
    const before = new Set(fs.readdirSync(folder));
    const r = spawnSync(path.join(bin, program), args, {
      cwd: folder, encoding: 'latin1', env: { ...process.env, LANG: 'C', LC_ALL: 'C' }, timeout: 120000,
    });
    const written = new Map();
    for (const name of fs.readdirSync(folder)) {
      if (!before.has(name)) written.set(name, fs.readFileSync(path.join(folder, name), 'latin1'));
    }
    return { status: r.status, stdout: r.stdout, stderr: r.stderr, files: written, error: r.error ? String(r.error) : '' };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

module.exports = { runNative };
