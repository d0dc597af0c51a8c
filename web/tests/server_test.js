// The page server against hostile requests: it runs as its own process on a
// folder made here (a page, a sub-folder, a hidden file, symbolic links in
// and out of it), takes a table of requests written as raw bytes (broken
// percent-encodings, NUL, encoded slashes and dots, overlong UTF-8, other
// methods, other Hosts, 100 kB headers, garbage) and 200 clients at once,
// and must answer each with the expected status and the security headers,
// stay up, and then serve a plain GET its file.
// Usage: node server_test.js
'use strict';
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawn } = require('child_process');

const kPage = '<!DOCTYPE html><title>the page</title>\n';

function fixture() {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'rfkit-serve-'));
  const site = path.join(top, 'site');
  fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
  fs.writeFileSync(path.join(site, 'index.html'), kPage);
  fs.writeFileSync(path.join(site, 'a b.js'), 'a space\n');
  fs.writeFileSync(path.join(site, 'sub', 'deep.css'), 'body {}\n');
  fs.writeFileSync(path.join(site, '.hidden'), 'not for the web\n');
  fs.writeFileSync(path.join(top, 'secret.txt'), 'outside the site\n');
  fs.mkdirSync(path.join(top, 'secret-folder'));
  fs.writeFileSync(path.join(top, 'secret-folder', 'index.html'), 'outside the site\n');
  fs.symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'out.txt'));
  fs.symlinkSync(path.join(top, 'secret-folder'), path.join(site, 'out'));
  fs.symlinkSync('/etc/passwd', path.join(site, 'passwd'));
  fs.symlinkSync('index.html', path.join(site, 'same.html'));
  return { top, site };
}

function startServer(site) {
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'serve.js'), site, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ child, port: Number(m[1]), stderr: () => stderr });
    });
    child.on('exit', (code) => reject(new Error(`the server ended (status ${code}) before it listened: ${stderr}`)));
  });
}

/// Sends `bytes` on a fresh connection to 127.0.0.1:port and gives
/// { status, headers, body } of the first response (status 0: none).
function raw(port, bytes, timeoutMs = 10000) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    const chunks = [];
    let done = false;
    const finish = () => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      socket.destroy();
      const all = Buffer.concat(chunks);
      const end = all.indexOf('\r\n\r\n');
      const head = (end < 0 ? all : all.subarray(0, end)).toString('latin1').split('\r\n');
      const m = /^HTTP\/1\.[01] (\d{3})/.exec(head[0] || '');
      const headers = {};
      for (const line of head.slice(1)) {
        const at = line.indexOf(':');
        if (at > 0) headers[line.slice(0, at).toLowerCase()] = line.slice(at + 1).trim();
      }
      resolve({ status: m ? Number(m[1]) : 0, headers, body: end < 0 ? Buffer.alloc(0) : all.subarray(end + 4) });
    };
    const timer = setTimeout(finish, timeoutMs);
    socket.on('data', (d) => {
      chunks.push(d);
      // One response is enough: stop once its body is complete.
      const all = Buffer.concat(chunks);
      const end = all.indexOf('\r\n\r\n');
      const length = /\r\ncontent-length: *(\d+)/i.exec(all.subarray(0, Math.max(end, 0)).toString('latin1'));
      if (end >= 0 && length && all.length >= end + 4 + Number(length[1])) finish();
    });
    socket.on('error', finish);
    socket.on('close', finish);
    socket.write(Buffer.isBuffer(bytes) ? bytes : Buffer.from(bytes, 'latin1'));
  });
}

const request = (port, target, { method = 'GET', host = `127.0.0.1:${port}`, extra = '', version = 'HTTP/1.1' } = {}) =>
  `${method} ${target} ${version}\r\n${host === null ? '' : `Host: ${host}\r\n`}${extra}Connection: close\r\n\r\n`;

/// What every response must carry, refusals included.
function policyProblems(response) {
  const out = [];
  const csp = response.headers['content-security-policy'] || '';
  const directive = (name) => (csp.split(';').map((d) => d.trim().split(/\s+/)).find((d) => d[0] === name) || []).slice(1);
  const script = directive('script-src');
  if (!script.includes("'self'") || !script.includes("'wasm-unsafe-eval'") || script.some((s) => !["'self'", "'wasm-unsafe-eval'"].includes(s)))
    out.push(`script-src is "${script.join(' ')}", not 'self' 'wasm-unsafe-eval' alone`);
  if (directive('default-src').join(' ') !== "'none'") out.push("no default-src 'none'");
  if (directive('frame-ancestors').join(' ') !== "'none'") out.push("no frame-ancestors 'none'");
  if (response.headers['x-content-type-options'] !== 'nosniff') out.push('no X-Content-Type-Options: nosniff');
  if (response.headers['referrer-policy'] !== 'no-referrer') out.push('no Referrer-Policy: no-referrer');
  return out;
}

async function main() {
  const { top, site } = fixture();
  const server = await startServer(site);
  const { port } = server;
  const big = 'X-Filler: ' + 'a'.repeat(100 * 1024) + '\r\n';
  const many = Array.from({ length: 2000 }, (_, i) => `X-H${i}: ${'b'.repeat(50)}\r\n`).join('');
  // [what, request bytes, expected status (or a list of acceptable ones)]
  const kCases = [
    ['a plain GET', request(port, '/'), 200],
    ['a plain HEAD', request(port, '/index.html', { method: 'HEAD' }), 200],
    ['an escaped space in a name', request(port, '/a%20b.js'), 200],
    ['a file in a sub-folder', request(port, '/sub/deep.css'), 200],
    ['a symbolic link inside the site', request(port, '/same.html'), 200],
    ['the query is not part of the name', request(port, '/index.html?x=%&y=%00'), 200],
    ['Host localhost at the port', request(port, '/', { host: `localhost:${port}` }), 200],
    ['a lone %', request(port, '/%'), 400],
    ['% and non-hex', request(port, '/%zz'), 400],
    ['a cut-off UTF-8 sequence', request(port, '/%E0%A4%A'), 400],
    ['an encoded NUL', request(port, '/%00'), 400],
    ['an encoded NUL before a type', request(port, '/index.html%00.txt'), 400],
    ['a raw NUL byte', request(port, '/index.html\0.txt'), 400],
    ['a raw byte beyond ASCII', request(port, '/\xe9t\xe9'), 400],
    ['encoded slashes', request(port, '/..%2F..%2Fetc%2Fpasswd'), 400],
    ['an encoded slash in a name', request(port, '/sub%2Fdeep.css'), 400],
    ['encoded backslashes', request(port, '/..%5C..%5Cetc%5Cpasswd'), 400],
    ['encoded dots', request(port, '/%2e%2e/%2e%2e/etc/passwd'), 400],
    ['mixed encoded dots', request(port, '/sub/.%2E/.%2e/secret.txt'), 400],
    ['plain dot-dot', request(port, '/../secret.txt'), 400],
    ['a dot part', request(port, '/./index.html'), 400],
    ['an overlong "."', request(port, '/%C0%AE%C0%AE/secret.txt'), 400],
    ['an overlong "/"', request(port, '/..%C0%AF..%C0%AFsecret.txt'), 400],
    ['a three-byte overlong "/"', request(port, '/%E0%80%AF'), 400],
    ['a UTF-16 surrogate', request(port, '/%ED%A0%80'), 400],
    ['beyond U+10FFFF', request(port, '/%F4%90%80%80'), 400],
    ['an encoded control character', request(port, '/index%0d%0aSet-Cookie:x.html'), 400],
    ['an empty part', request(port, '//etc/passwd'), 400],
    ['a hidden file', request(port, '/.hidden'), 400],
    ['an absolute address', request(port, `http://127.0.0.1:${port}/index.html`), 400],
    ['an asterisk', request(port, '*', { method: 'OPTIONS' }), 405],
    ['a symbolic link to a file outside', request(port, '/out.txt'), 404],
    ['a symbolic link to a folder outside', request(port, '/out/index.html'), 404],
    ['a symbolic link to /etc/passwd', request(port, '/passwd'), 404],
    ['a folder without its slash', request(port, '/sub'), 404],
    ['a folder without an index', request(port, '/sub/'), 404],
    ['no such file', request(port, '/nothing.html'), 404],
    ...['POST', 'PUT', 'DELETE', 'TRACE', 'OPTIONS', 'PATCH', 'PROPFIND'].map((m) =>
      [`method ${m}`, request(port, '/index.html', { method: m, extra: 'Content-Length: 0\r\n' }), 405]),
    ['method CONNECT', `CONNECT 127.0.0.1:${port} HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\n\r\n`, 405],
    ['a protocol upgrade', request(port, '/', { extra: 'Upgrade: websocket\r\nConnection: Upgrade\r\n' }), 400],
    ['a Host of another name (DNS rebinding)', request(port, '/', { host: `attacker.example:${port}` }), 421],
    ['a Host at another port', request(port, '/', { host: `127.0.0.1:${port + 1}` }), 421],
    ['a Host without the port', request(port, '/', { host: '127.0.0.1' }), 421],
    ['a Host with a user part', request(port, '/', { host: `x@127.0.0.1:${port}` }), [400, 421]],
    ['no Host (HTTP/1.0)', request(port, '/', { host: null, version: 'HTTP/1.0' }), 421],
    ['no Host (HTTP/1.1)', request(port, '/', { host: null }), [400, 421]],
    ['two Hosts', request(port, '/', { extra: 'Host: attacker.example\r\n' }), [400, 421]],
    ['a 100 kB header', request(port, '/', { extra: big }), 431],
    ['2000 headers, 100 kB', request(port, '/', { extra: many }), 431],
    ['a 10 kB address', request(port, '/' + 'a'.repeat(10 * 1024)), 414],
    ['a 100 kB address', request(port, '/' + 'a'.repeat(100 * 1024)), [414, 431]],
    ['an unknown HTTP version', request(port, '/', { version: 'HTTP/9.9' }), [400, 505]],
    ['a broken request line', 'GET\r\n\r\n', 400],
    ['bytes of a TLS hello', Buffer.from('16030100a5010000a10303' + '00'.repeat(40), 'hex'), 400],
    ['a header without a colon', `GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nbroken header\r\n\r\n`, 400],
    ['a Content-Length that lies', `GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nContent-Length: -5\r\n\r\n`, 400],
    ['two Content-Lengths', `POST / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab`, 400],
  ];
  const failures = [];
  for (const [what, bytes, expected] of kCases) {
    const response = await raw(port, bytes);
    const wanted = [].concat(expected);
    const report = wanted.includes(response.status) ? [] : [`status ${response.status}, expected ${wanted.join(' or ')}`];
    if (response.status) report.push(...policyProblems(response));
    if (response.status === 405 && response.headers.allow !== 'GET, HEAD') report.push(`Allow is ${JSON.stringify(response.headers.allow)}`);
    if (response.status === 200 && /outside the site|root:/.test(response.body.toString('latin1'))) report.push('served a file from outside');
    if (/HEAD/.test(what) && response.body.length) report.push('HEAD sent a body');
    if (report.length) failures.push(`${what}: ${report.join('; ')}`);
    if (!response.status) await new Promise((resolve) => setTimeout(resolve, 100));  // an ended server shows here
    if (server.child.exitCode !== null) { failures.push(`the server ended after "${what}": ${server.stderr().split('\n')[0]}`); break; }
  }

  // Compressed where the browser takes it, and the bytes are the file's.
  const zipped = await raw(port, request(port, '/', { extra: 'Accept-Encoding: gzip, deflate\r\n' }));
  let unzipped = null;
  try { unzipped = zlib.gunzipSync(zipped.body).toString(); } catch (e) { unzipped = null; }
  if (zipped.headers['content-encoding'] !== 'gzip' || unzipped !== kPage)
    failures.push('a GET with Accept-Encoding: gzip is not the page gzipped');

  // 200 clients at once, good and hostile mixed, a few rounds; every one answered.
  const mixed = [request(port, '/'), request(port, '/%'), request(port, '/', { method: 'POST', extra: 'Content-Length: 0\r\n' }),
                 request(port, '/', { host: 'attacker.example' }), request(port, '/out.txt'), request(port, '/%C0%AE%C0%AE/')];
  const expected = [200, 400, 405, 421, 404, 400];
  for (let round = 0; round < 3 && server.child.exitCode === null; ++round) {
    const answers = await Promise.all(Array.from({ length: 200 }, (_, i) => raw(port, mixed[i % mixed.length], 20000)));
    const wrong = answers.filter((r, i) => r.status !== expected[i % mixed.length]).length;
    if (wrong) failures.push(`round ${round + 1} of 200 clients at once: ${wrong} not answered as expected`);
  }
  // Clients that connect and leave, or stop halfway through their headers.
  await Promise.all(Array.from({ length: 50 }, (_, i) => new Promise((resolve) => {
    const s = net.connect(port, '127.0.0.1', () => { if (i % 2) s.write('GET / HTTP/1.1\r\nHost: 12'); s.destroy(); });
    s.on('error', resolve); s.on('close', resolve);
  })));

  const last = await raw(port, request(port, '/index.html'));
  if (server.child.exitCode !== null) failures.push(`the server ended: ${server.stderr()}`);
  else if (last.status !== 200 || last.body.toString() !== kPage) failures.push(`after all that a plain GET got ${last.status}`);
  server.child.kill();
  fs.rmSync(top, { recursive: true, force: true });
  for (const f of failures) console.log('FAIL the page server: ' + f);
  if (failures.length) process.exit(1);
  console.log(`the page server answered ${kCases.length} kinds of request, hostile ones refused, and 600 clients in rounds of 200, and still serves`);
}

main().catch((e) => { console.error(e); process.exit(1); });
