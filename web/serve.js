// Serves the site folder as static files on the loopback address only:
// node serve.js <site folder> [port]. Port 0 takes a free one. Prints the
// address once it listens, so that scripts can read it.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png', '.json': 'application/json',
  '.s1p': 'text/plain; charset=utf-8', '.s2p': 'text/plain; charset=utf-8',
};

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

function serve(site, port, host = '127.0.0.1') {
  const root = path.resolve(site);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' };
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        headers['Content-Encoding'] = 'gzip';
        data = compressed(file, data);
      }
      response.writeHead(200, headers);
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [site, port] = process.argv.slice(2);
  serve(site, Number(port || process.env.PORT || 8000)).then((server) => {
    console.log(`rfkit is served on http://127.0.0.1:${server.address().port}/ (Ctrl-C stops it)`);
  }, (error) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
}
