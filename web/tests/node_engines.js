// The Node.js the set-up installs against what the pinned npm packages ask
// for: web/package.json names the oldest Node the pages and their tests run
// on (Debian 12's and Ubuntu 24.04's nodejs), and every package the lock file
// pins must accept it, the Node running now and the one apt would install.
// A lock-file update to a release that needs a newer Node fails here, by
// name, instead of failing on a user's machine.
// Usage: node node_engines.js <web folder>; also a module (satisfies).
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

/// [major, minor, patch] of "18.19.1", "v20.1", "18" (missing parts 0), or null.
function versionOf(text) {
  const m = /^v?(\d+)(?:\.(\d+))?(?:\.(\d+))?$/.exec(String(text).trim());
  return m ? [Number(m[1]), Number(m[2] || 0), Number(m[3] || 0)] : null;
}

const compare = (a, b) => a[0] - b[0] || a[1] - b[1] || a[2] - b[2];

/// The comparators of one semver comparator set ("^18.0.0", ">=18 <21",
/// "18.x", "1.2.3 - 2.0.0") as [operator, version] pairs; throws on a form
/// it does not know, so that an unknown range never passes unseen.
function comparators(set) {
  const hyphen = /^(\S+)\s+-\s+(\S+)$/.exec(set);
  if (hyphen) {
    // "16 - 18" ends before 19, "16 - 18.2" before 18.3
    const upper = parsed(hyphen[2], set), parts = hyphen[2].split('.').length;
    const bound = parts === 1 ? ['<', [upper[0] + 1, 0, 0]] : parts === 2 ? ['<', [upper[0], upper[1] + 1, 0]] : ['<=', upper];
    return [['>=', parsed(hyphen[1], set)], bound];
  }
  const out = [];
  for (const part of set.replace(/(>=|<=|>|<|=|\^|~)\s+/g, '$1').split(/\s+/).filter(Boolean)) {
    const m = /^(>=|<=|>|<|=|\^|~)?\s*v?(\d+|x|\*)(?:\.(\d+|x|\*))?(?:\.(\d+|x|\*))?$/.exec(part);
    if (!m) throw new Error(`the version range "${set}" has a form this check does not know: "${part}"`);
    const [, operator = '=', ...fields] = m;
    const wild = fields.findIndex((f) => f === undefined || f === 'x' || f === '*');
    const numbers = fields.map((f) => (f === undefined || f === 'x' || f === '*' ? 0 : Number(f)));
    if (wild === 0) continue;  // "*" admits every version
    if (operator === '^') {
      const upper = numbers[0] > 0 ? [numbers[0] + 1, 0, 0]
        : numbers[1] > 0 || wild === 1 ? [0, numbers[1] + 1, 0] : [0, 0, numbers[2] + 1];
      out.push(['>=', numbers], ['<', wild === 1 ? [numbers[0] + 1, 0, 0] : upper]);
    } else if (operator === '~' || (operator === '=' && wild > 0)) {
      const upper = wild === 1 ? [numbers[0] + 1, 0, 0] : [numbers[0], numbers[1] + 1, 0];
      out.push(['>=', numbers], ['<', upper]);
    } else if (wild > 0 && (operator === '>' || operator === '<=')) {
      // ">18" is ">=19", "<=18" is "<19"
      const next = wild === 1 ? [numbers[0] + 1, 0, 0] : [numbers[0], numbers[1] + 1, 0];
      out.push([operator === '>' ? '>=' : '<', next]);
    } else {
      out.push([operator, numbers]);
    }
  }
  return out;
}

function parsed(text, set) {
  const v = versionOf(text);
  if (!v) throw new Error(`the version range "${set}" has a form this check does not know: "${text}"`);
  return v;
}

/// Whether `version` ("18.19.1") is in the npm range `range` (">=18", "^18 || >=20").
function satisfies(version, range) {
  const v = versionOf(version);
  if (!v) throw new Error(`"${version}" is not a version`);
  const tests = { '>=': (c) => c >= 0, '<=': (c) => c <= 0, '>': (c) => c > 0, '<': (c) => c < 0, '=': (c) => c === 0 };
  return String(range).split('||').map((s) => s.trim()).some((set) =>
    set === '' || comparators(set).every(([operator, bound]) => tests[operator](compare(v, bound))));
}

/// The versions of Debian's `nodejs` that apt would install (the candidate),
/// upstream part only ("18.20.4+dfsg-1~deb12u3" is 18.20.4), or [] without apt.
function aptCandidate() {
  try {
    const policy = execFileSync('apt-cache', ['policy', 'nodejs'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
    const m = /Candidate:\s*(?:\d+:)?(\d+(?:\.\d+){0,2})/.exec(policy);
    return m ? [m[1]] : [];
  } catch (e) {
    return [];
  }
}

function selfTest() {
  const kCases = [
    ['18.19.0', '>=18', true], ['17.9.1', '>=18', false], ['18.19.1', '>=20', false], ['20.0.0', '>= 20', true],
    ['18.20.4', '^18.0.0 || >=20', true], ['19.1.0', '^18.0.0 || >=20', false], ['22.3.0', '^18.0.0 || >=20', true],
    ['18.19.1', '>=18.19', true], ['18.18.2', '>=18.19', false], ['18.5.0', '18.x', true], ['19.0.0', '18.x', false],
    ['18.17.0', '~18.17.0', true], ['18.18.0', '~18.17.0', false], ['16.0.0', '>=14 <17', true], ['17.0.0', '>=14 <17', false],
    ['18.0.0', '>17', true], ['17.5.0', '>17', false], ['18.2.0', '16 - 18', true], ['19.0.0', '16 - 18.0.0', false],
  ];
  const wrong = kCases.filter(([v, r, want]) => satisfies(v, r) !== want);
  for (const [v, r, want] of wrong) console.log(`FAIL the range check: ${v} in "${r}" should be ${want}`);
  let refused = false;
  try { satisfies('18.0.0', '>=18.0.0-rc.1'); } catch (e) { refused = true; }
  if (!refused) { console.log('FAIL the range check takes a form it does not know (a pre-release)'); wrong.push(0); }
  return wrong.length === 0;
}

function main() {
  const web = path.resolve(process.argv[2] || path.join(__dirname, '..'));
  const lock = JSON.parse(fs.readFileSync(path.join(web, 'package-lock.json'), 'utf8'));
  const manifest = JSON.parse(fs.readFileSync(path.join(web, 'package.json'), 'utf8'));
  const problems = [];
  if (!selfTest()) problems.push('the range check itself is wrong');

  const wanted = (manifest.engines || {}).node;
  const floor = /^>=\s*(\d+(?:\.\d+){0,2})$/.exec(wanted || '');
  if (!floor) {
    problems.push(`web/package.json must name the oldest Node it runs on as "engines": { "node": ">=X.Y" } (it says ${JSON.stringify(wanted)})`);
  }
  const nodes = [];
  if (floor) nodes.push([floor[1], 'the oldest Node web/package.json names']);
  nodes.push([process.versions.node, 'the Node running this test']);
  for (const v of aptCandidate()) nodes.push([v, "the nodejs apt installs here (setup/packages)"]);
  if (floor) {
    for (const [v, what] of nodes.slice(1)) {
      if (!satisfies(v, wanted)) problems.push(`${what} is ${v}, older than web/package.json's "node": "${wanted}"`);
    }
  }

  for (const [name, range] of Object.entries(manifest.dependencies || {})) {
    if (!versionOf(range)) problems.push(`web/package.json gives ${name} as "${range}": pin one release ("1.2.3")`);
  }
  for (const [where, entry] of Object.entries(lock.packages || {})) {
    if (!where) continue;
    const name = where.replace(/^.*node_modules\//, '');
    const range = (entry.engines || {}).node;
    if (range) {
      for (const [v, what] of nodes) {
        let ok;
        try { ok = satisfies(v, range); } catch (e) { problems.push(`${name} ${entry.version}: ${e.message}`); break; }
        if (!ok) problems.push(`${name} ${entry.version} in web/package-lock.json needs Node "${range}", but ${what} is ${v}`);
      }
    }
    // What npm ci installed is what the lock pins.
    const installed = path.join(web, where, 'package.json');
    if (fs.existsSync(installed)) {
      const own = JSON.parse(fs.readFileSync(installed, 'utf8'));
      if (own.version !== entry.version) {
        problems.push(`web/${where} is ${own.version}, the lock pins ${entry.version} (run npm ci in web/)`);
      } else if (JSON.stringify((own.engines || {}).node) !== JSON.stringify(range)) {
        problems.push(`web/${where}/package.json says Node "${(own.engines || {}).node}", the lock "${range}"`);
      }
    }
  }
  for (const p of problems) console.log('FAIL ' + p);
  if (problems.length) process.exit(1);
  console.log(`the pinned npm packages accept Node ${nodes.map(([v]) => v).join(', ')} (${nodes.map(([, w]) => w).join('; ')})`);
}

module.exports = { satisfies };
if (require.main === module) main();
