// Every transcript case of every program, run against the WebAssembly build
// under Node: the same standard output bytes, files and exit status as the
// native program. Usage: node node_transcripts.js <site folder> <repository>
'use strict';
const fs = require('fs');
const path = require('path');
const { readCase, difference } = require('./transcript_case.js');
const { runProgram } = require('./wasm_program.js');

async function main() {
  const [site, repository] = process.argv.slice(2);
  const programs = fs.readFileSync(path.join(repository, 'programs/programs.txt'), 'latin1')
    .split('\n').filter((l) => /^[a-z]/.test(l));
  const known = new Map();
  for (const line of fs.readFileSync(path.join(__dirname, 'known_differences.txt'), 'utf8').split('\n')) {
    const m = /^([a-z]+\/\S+)\s+(.*)$/.exec(line);
    if (m && !line.startsWith('#')) known.set(m[1], m[2]);
  }
  let failed = 0, passed = 0, differing = 0;
  for (const program of programs) {
    const folder = path.join(repository, 'programs', program, 'transcripts');
    if (!fs.existsSync(folder)) continue;
    for (const name of fs.readdirSync(folder).filter((f) => f.endsWith('.case')).sort()) {
      const c = readCase(path.join(folder, name));
      const r = await runProgram(site, program, c);
      let report = r.error;
      if (!report && r.status !== c.exit) report = `exit status ${r.status}, expected ${c.exit}\n`;
      if (c.output !== null) report += difference('standard output', c.output, r.stdout);
      for (const f of c.files) {
        if (!r.files.has(f.name)) report += `the program left no file ${f.name}\n`;
        else report += difference('file ' + f.name, f.bytes, r.files.get(f.name));
      }
      for (const f of c.noFiles) if (r.files.has(f)) report += `the program left a file ${f}\n`;
      if (report && known.has(`${program}/${name}`)) {
        ++differing;
        console.log(`KNOWN DIFFERENCE ${program}/${name}: ${known.get(`${program}/${name}`)}`);
      } else if (report) {
        ++failed;
        console.log(`FAIL ${program}/${name}\n${report}${r.stderr ? '--- standard error\n' + r.stderr + '\n' : ''}`);
      } else {
        ++passed;
      }
    }
  }
  console.log(`web transcripts under Node: ${passed} passed, ${failed} failed, ${differing} known differences`);
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(2); });
