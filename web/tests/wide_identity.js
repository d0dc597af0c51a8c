// The same bytes, tested wide: every command line of the generated table
// (wide_identity_cases.js: over a thousand, all seven programs and their
// subcommands, errors included) run natively and in the WebAssembly build
// under Node, with the same exit status, standard output and error, and the
// same bytes in every file written. A line whose difference is listed in
// wide_identity_known.txt (a pattern of the command line and the reason) is
// shown but does not fail; a listed pattern that no longer matches any
// differing line is named, so the list can be kept true. The table is split
// over a few worker processes. First of all, the digests of musl_math's
// functions over a fixed sample must be equal in both builds: the programs'
// double-precision elementary functions are the same code in both.
// Usage: RFKIT_NATIVE_BIN=<native bin folder> node wide_identity.js <site folder> <repository>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { fork, spawnSync } = require('child_process');
const { wideTable, kFiles } = require('./wide_identity_cases.js');
const { firstDifference, runDifference } = require('./run_difference.js');

/// Runs the table's lines numbered `first`, `first + step`, ...; resolves to
/// [{ line, report }] for the lines that differ.
async function runShare(site, bin, first, step) {
  const { runProgram } = require('./wasm_program.js');
  const { runNative } = require('./native_program.js');
  const setupFiles = Object.entries(kFiles).map(([name, bytes]) => ({ name, bytes }));
  const table = wideTable();
  const differing = [];
  let ran = 0;
  for (let i = first; i < table.length; i += step) {
    const { program, args } = table[i];
    const line = [program, ...args].join(' ');
    const native = runNative(bin, program, args, kFiles);
    const web = await runProgram(site, program, { args, setupFiles, timeoutMs: 120000 });
    for (const name of Object.keys(kFiles)) web.files.delete(name);
    const report = runDifference(native, web);
    if (report) differing.push({ line, report });
    ++ran;
  }
  return { ran, differing };
}

function readKnown() {
  const known = [];
  for (const text of fs.readFileSync(path.join(__dirname, 'wide_identity_known.txt'), 'utf8').split('\n')) {
    if (!text.trim() || text.startsWith('#')) continue;
    const tab = text.indexOf('\t');
    if (tab < 0) throw new Error(`wide_identity_known.txt: no tab between pattern and reason in: ${text}`);
    known.push({ pattern: new RegExp(text.slice(0, tab)), source: text.slice(0, tab), reason: text.slice(tab + 1), seen: 0 });
  }
  return known;
}

async function main() {
  if (process.argv[2] === '--share') {
    const [, , , site, bin, first, step] = process.argv;
    const result = await runShare(site, bin, Number(first), Number(step));
    process.send(result, () => process.exit(0));
    return;
  }
  const [site, repository] = process.argv.slice(2);
  const bin = process.env.RFKIT_NATIVE_BIN;
  if (!site || !repository || !bin) {
    console.error('usage: RFKIT_NATIVE_BIN=<native bin folder> node wide_identity.js <site folder> <repository>');
    process.exit(2);
  }
  let failed = 0;
  const nativeDigest = spawnSync(path.join(bin, '..', 'tests', 'musl_math_digest'), { encoding: 'latin1' });
  const webDigest = spawnSync(process.execPath, [path.join(site, '..', 'tests', 'musl_math_digest.js')],
                              { encoding: 'latin1' });
  if (nativeDigest.status !== 0 || webDigest.status !== 0 || !nativeDigest.stdout) {
    ++failed;
    console.log(`FAIL the musl_math digest programs did not run (native ${nativeDigest.status}, web ${webDigest.status})`);
  } else if (nativeDigest.stdout !== webDigest.stdout) {
    ++failed;
    console.log('FAIL musl_math digests\n' + firstDifference('the digests', nativeDigest.stdout, webDigest.stdout));
  }
  // The table must reach every program and every subcommand its help names.
  const programs = fs.readFileSync(path.join(repository, 'programs/programs.txt'), 'latin1')
    .split('\n').filter((l) => /^[a-z]/.test(l));
  const table = wideTable();
  for (const program of programs) {
    const help = spawnSync(path.join(bin, program), ['--help'], { encoding: 'latin1' }).stdout || '';
    const listed = (help.split(/\nSubcommands:\n/)[1] || '').split('\n\n')[0].split('\n')
      .map((l) => /^ {2}([a-z][a-z-]*) /.exec(l)).filter(Boolean).map((m) => m[1]);
    const named = [...help.matchAll(new RegExp(`${program} ([a-z][a-z-]*) --help`, 'g'))].map((m) => m[1]);
    const lines = table.filter((c) => c.program === program);
    if (!lines.length) {
      ++failed;
      console.log(`FAIL the table has no line of ${program}`);
    }
    for (const subcommand of new Set([...listed, ...named])) {
      if (!lines.some((c) => c.args[0] === subcommand)) {
        ++failed;
        console.log(`FAIL the table has no line of ${program} ${subcommand}`);
      }
    }
  }
  const known = readKnown();
  const workers = Math.max(1, Math.min(Number(process.env.RFKIT_TEST_JOBS || process.env.JOBS) || os.cpus().length, 6));
  const shares = await Promise.all(Array.from({ length: workers }, (_, k) => new Promise((resolve, reject) => {
    const child = fork(__filename, ['--share', site, bin, String(k), String(workers)], { stdio: 'inherit' });
    let result = null;
    child.on('message', (m) => { result = m; });
    child.on('exit', (code) => (result ? resolve(result) : reject(new Error(`worker ${k} ended with ${code}`))));
  })));
  let ran = 0, knownCount = 0;
  const differing = shares.flatMap((s) => s.differing).sort((a, b) => (a.line < b.line ? -1 : 1));
  for (const s of shares) ran += s.ran;
  for (const d of differing) {
    const entry = known.find((k) => k.pattern.test(d.line));
    if (entry) {
      ++entry.seen;
      ++knownCount;
      console.log(`KNOWN DIFFERENCE ${d.line}: ${entry.reason}`);
    } else {
      ++failed;
      console.log(`FAIL ${d.line}\n${d.report}`);
    }
  }
  for (const k of known) {
    if (k.seen === 0) console.log(`NOTE the known difference /${k.source}/ differs on no line now: it can come off the list`);
  }
  if (ran !== table.length) {
    ++failed;
    console.log(`FAIL only ${ran} of the table's ${table.length} lines ran`);
  }
  console.log(`wide identity, ${table.length} command lines of ${new Set(table.map((c) => c.program)).size} programs, web against native: ` +
              `${ran - differing.length} passed, ${failed} failed, ${knownCount} known differences`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(2); });
