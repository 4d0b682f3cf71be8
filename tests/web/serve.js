// A static file server for the browser build on localhost (scripts/web and
// the browser tests). `node serve.js DIR [PORT]` prints the URL and serves
// until stopped; PORT 0 picks a free one. Files are served as a static host
// would, with the types a browser needs for wasm and the service worker.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png',
};

function serve(root, port, host = '127.0.0.1') {
  root = path.resolve(root);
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
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found: ' + name);
        return;
      }
      response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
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
  const [root, port = '8080'] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('serve.js: no index.html in ' + (root || '(no folder given)') + '; build it with scripts/web --build');
    process.exit(2);
  }
  serve(root, Number(port)).then((server) => {
    const port = server.address().port;
    console.log(`Overtake is served at http://localhost:${port}/ (http://127.0.0.1:${port}/; Ctrl-C stops)`);
  }, (error) => {
    console.error('serve.js: ' + error.message);
    process.exit(1);
  });
}
