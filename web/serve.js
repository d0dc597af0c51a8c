// Serves the site folder as static files on the loopback address only:
// node serve.js <site folder> [port]. Port 0 takes a free one. Prints the
// address once it listens, so that scripts can read it.
// Every request is answered or refused, none can stop the server: only GET
// and HEAD, only with this server's own Host (a page of another site that
// resolves its name to 127.0.0.1 is refused), only files inside the folder
// (no symbolic link out of it, no hidden files), and every response with a
// policy that lets the pages run only their own scripts and WebAssembly.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
  '.s1p': 'text/plain; charset=utf-8', '.s2p': 'text/plain; charset=utf-8', '.csv': 'text/plain; charset=utf-8',
};

// The pages' own scripts and the programs' WebAssembly (compiling a module
// needs 'wasm-unsafe-eval'); xterm.js sets its own styles; the pages show
// charts and offer downloads from blob: URLs and fetch them back in tests;
// nothing else, from nowhere else, and no framing.
const kPolicy = [
  "default-src 'none'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self' 'unsafe-inline'",
  "img-src 'self' data: blob:", "connect-src 'self' blob:", "font-src 'self'", "base-uri 'none'",
  "form-action 'none'", "frame-ancestors 'none'", "object-src 'none'",
].join('; ');

const kCommonHeaders = {
  'Content-Security-Policy': kPolicy, 'X-Content-Type-Options': 'nosniff', 'Referrer-Policy': 'no-referrer',
  'X-Frame-Options': 'DENY', 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Resource-Policy': 'same-origin',
};
const kReasons = {
  400: 'bad request', 403: 'forbidden', 404: 'not found', 405: 'only GET and HEAD', 414: 'address too long',
  421: 'not this server: use the address it prints', 431: 'headers too large', 500: 'the server failed',
};
const kMaxAddress = 4096;
const kMaxFileBytes = 256 * 1024 * 1024;

/// A refusal written straight to a connection Node's parser gave up on.
function refuseRaw(socket, status, extra = {}) {
  socket.on('error', () => socket.destroy());
  if (!socket.writable) { socket.destroy(); return; }
  const body = `${status} ${kReasons[status]}\n`;
  const headers = Object.entries(Object.assign({ 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': body.length },
                                               kCommonHeaders, extra, { Connection: 'close' }))
    .map(([k, v]) => `${k}: ${v}\r\n`).join('');
  socket.end(`HTTP/1.1 ${status} ${http.STATUS_CODES[status]}\r\n${headers}\r\n${body}`);
}

/// A refusal: the status, a line of text, and the common headers.
function refuse(response, status, extra = {}) {
  if (response.headersSent) { response.destroy(); return; }
  const body = `${status} ${kReasons[status] || 'refused'}\n`;
  response.writeHead(status, Object.assign({ 'Content-Type': 'text/plain; charset=utf-8', 'Content-Length': Buffer.byteLength(body),
                                             'Cache-Control': 'no-store' }, kCommonHeaders, extra));
  response.end(body);
}

/// The path of a request's address as text, or null where it is not one a
/// file of the site can have: a malformed or overlong percent-encoding, bytes
/// that are not UTF-8, NUL or other control characters, an encoded slash or
/// backslash, a "." or ".." part, or a hidden name.
function sitePath(address) {
  if (typeof address !== 'string' || !address.startsWith('/')) return null;
  const raw = address.replace(/[?#].*$/s, '');
  if (/%(?![0-9A-Fa-f]{2})/.test(raw)) return null;
  if (/%(2[Ff]|5[Cc])/.test(raw)) return null;
  const bytes = [];
  for (let i = 0; i < raw.length; ++i) {
    if (raw[i] === '%') { bytes.push(parseInt(raw.slice(i + 1, i + 3), 16)); i += 2; } else {
      const code = raw.charCodeAt(i);
      if (code > 0x7e) return null;  // raw bytes beyond ASCII in an address: not from a browser
      bytes.push(code);
    }
  }
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(Uint8Array.from(bytes));
  } catch (e) {
    return null;  // not UTF-8, overlong forms included
  }
  if (/[\x00-\x1f\x7f\\]/.test(text)) return null;
  const parts = text.split('/').slice(1);
  if (parts.some((p, i) => p === '.' || p === '..' || p.startsWith('.') || (p === '' && i < parts.length - 1))) return null;
  return text;
}

/// Whether the Host header names this server: 127.0.0.1 or localhost at its port.
function ownHost(host, port) {
  if (typeof host !== 'string') return false;
  const m = /^(127\.0\.0\.1|localhost)(?::(\d{1,5}))?$/i.exec(host.trim());
  return Boolean(m) && Number(m[2] || 80) === port;
}

// The WebAssembly programs compress to about a third: each file is sent
// gzipped to a browser that takes it, compressed once per content.
const gzipped = new Map();
function compressed(file, data) {
  const known = gzipped.get(file);
  if (known && known.source.equals(data)) return known.bytes;
  const bytes = zlib.gzipSync(data, { level: 9 });
  gzipped.set(file, { source: data, bytes });
  return bytes;
}

/// The file's bytes where it is a regular file whose real path (symbolic
/// links resolved) is inside `root`; null where it is not found or not served.
async function siteFile(root, name) {
  const file = path.join(root, name);
  let real;
  try { real = await fs.promises.realpath(file); } catch (e) { return null; }
  if (!real.startsWith(root + path.sep)) return null;
  const handle = await fs.promises.open(real, fs.constants.O_RDONLY | fs.constants.O_NOFOLLOW).catch(() => null);
  if (!handle) return null;
  try {
    const stat = await handle.stat();
    if (!stat.isFile() || stat.size > kMaxFileBytes) return null;
    return { real, data: await handle.readFile() };
  } finally {
    await handle.close().catch(() => {});
  }
}

async function answer(root, port, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') return refuse(response, 405, { Allow: 'GET, HEAD' });
  const hosts = request.rawHeaders.filter((h, i) => i % 2 === 0 && h.toLowerCase() === 'host').length;
  if (hosts > 1) return refuse(response, 400);
  if (!ownHost(request.headers.host, port)) return refuse(response, 421);
  if (request.url.length > kMaxAddress) return refuse(response, 414);
  let name = sitePath(request.url);
  if (name === null) return refuse(response, 400);
  if (name.endsWith('/')) name += 'index.html';
  const found = await siteFile(root, name);
  if (!found) return refuse(response, 404);
  let data = found.data;
  const headers = Object.assign({ 'Content-Type': kTypes[path.extname(found.real)] || 'application/octet-stream',
                                  'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' }, kCommonHeaders);
  if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
    headers['Content-Encoding'] = 'gzip';
    data = compressed(found.real, data);
  }
  headers['Content-Length'] = data.length;
  response.writeHead(200, headers);
  response.end(request.method === 'HEAD' ? undefined : data);
}

function serve(site, port, host = '127.0.0.1') {
  const root = fs.realpathSync(path.resolve(site));
  // A request without Host is refused here, with the headers of every answer.
  const server = http.createServer({ maxHeaderSize: 16384, requireHostHeader: false });
  server.on('request', (request, response) => {
    response.on('error', () => request.socket.destroy());
    answer(root, server.address().port, request, response).catch(() => refuse(response, 500));
  });
  // A request Node cannot even parse (broken request line, headers too
  // large) gets its status and the connection closes; so do CONNECT and
  // protocol upgrades, which a static site does not take.
  server.on('clientError', (error, socket) => {
    if (error.code === 'ECONNRESET') { socket.destroy(); return; }
    refuseRaw(socket, error.code === 'HPE_HEADER_OVERFLOW' ? 431 : 400);
  });
  server.on('connect', (request, socket) => refuseRaw(socket, 405, { Allow: 'GET, HEAD' }));
  server.on('upgrade', (request, socket) => refuseRaw(socket, 400));
  server.headersTimeout = 10000;
  server.requestTimeout = 30000;
  server.keepAliveTimeout = 5000;
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve, sitePath };

if (require.main === module) {
  const [site, port] = process.argv.slice(2);
  serve(site, Number(port || process.env.PORT || 8000)).then((server) => {
    console.log(`rfkit is served on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
  }, (error) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
}
