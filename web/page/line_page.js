// The line page: tracecalc's command line as a form. The structures and
// their options are read from tracecalc's own --help (run in the page), so
// the form always offers what the program takes; every change runs
// "tracecalc <structure> <options> --json" and shows its rows.
'use strict';

const structureChoice = document.getElementById('structure');
const optionsForm = document.getElementById('options');
const results = document.getElementById('results');
const message = document.getElementById('message');
const commandShown = document.getElementById('command');
let latest = 0;

/// The "  --name VALUE   text" lines of a help text (any upper-case word
/// after the name stands for a value: VALUE, TEXT, NAME, FILE).
function optionsOf(help) {
  const out = [];
  for (const line of help.split('\n')) {
    const m = /^\s+--([a-z][a-z0-9-]*)( [A-Z][A-Z_:]*)?(?:\s+Excludes:\s+\S+)?\s+(.*)$/.exec(line);
    if (!m || ['help', 'csv', 'json', 'version'].includes(m[1])) continue;
    out.push({ name: m[1], takesValue: Boolean(m[2]), text: m[3] });
  }
  return out;
}

async function structures() {
  const { stdout } = await rfkitCommand('tracecalc', ['--help']);
  const names = [];
  let inList = false;
  for (const line of stdout.split('\n')) {
    if (line.startsWith('Subcommands:')) { inList = true; continue; }
    if (inList) {
      const m = /^\s+([a-z]+)\s+(.*)$/.exec(line);
      if (m) names.push({ name: m[1], text: m[2] });
      else if (line.trim() === '') break;
    }
  }
  return names;
}

async function showForm(structure) {
  const { stdout } = await rfkitCommand('tracecalc', [structure, '--help']);
  optionsForm.replaceChildren();
  for (const option of optionsOf(stdout)) {
    const label = document.createElement('label');
    label.textContent = option.name;
    label.title = option.text;
    const input = document.createElement('input');
    input.name = option.name;
    input.title = option.text;
    if (option.takesValue) {
      input.spellcheck = false;
      input.placeholder = option.text.length > 40 ? option.text.slice(0, 38) + '…' : option.text;
    } else {
      input.type = 'checkbox';
    }
    input.addEventListener('input', update);
    optionsForm.append(label, input);
  }
  update();
}

function argumentsNow() {
  const args = [structureChoice.value];
  for (const input of optionsForm.querySelectorAll('input')) {
    if (input.type === 'checkbox') { if (input.checked) args.push('--' + input.name); }
    else if (input.value.trim() !== '') args.push('--' + input.name, input.value.trim());
  }
  return args;
}

async function update() {
  const mine = ++latest;
  const args = argumentsNow();
  commandShown.textContent = 'tracecalc ' + args.join(' ') + ' --json';
  if (args.length === 1) {
    results.replaceChildren();
    message.textContent = '';
    return;
  }
  const run = await rfkitCommand('tracecalc', args.concat(['--json']));
  if (mine !== latest) return;  // a newer change is on its way
  let rows = null;
  try { rows = JSON.parse(run.stdout); } catch (e) { rows = null; }
  message.textContent = run.stderr.trim();
  results.replaceChildren();
  if (!Array.isArray(rows)) return;
  const keys = [];
  for (const row of rows) for (const k of Object.keys(row)) if (!keys.includes(k)) keys.push(k);
  const table = document.createElement('table');
  table.id = 'line-results';
  const head = table.createTHead().insertRow();
  for (const k of keys) { const th = document.createElement('th'); th.textContent = k; head.appendChild(th); }
  const body = table.createTBody();
  for (const row of rows) {
    const tr = body.insertRow();
    for (const k of keys) {
      const td = tr.insertCell();
      td.dataset.key = k;
      td.textContent = row[k] === undefined ? '' : String(row[k]);
    }
  }
  results.appendChild(table);
  document.body.dataset.rows = JSON.stringify(rows);
  document.body.dataset.shownCommand = commandShown.textContent;
}

structureChoice.addEventListener('change', () => showForm(structureChoice.value));

(async () => {
  for (const s of await structures()) {
    const option = document.createElement('option');
    option.value = s.name;
    option.textContent = s.name;
    option.title = s.text;
    structureChoice.appendChild(option);
  }
  const wanted = new URLSearchParams(location.search).get('structure');
  if (wanted) structureChoice.value = wanted;
  await showForm(structureChoice.value);
  document.body.dataset.ready = 'yes';
})();
