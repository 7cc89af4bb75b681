// The page from a web server on 127.0.0.1: the module and its separate .wasm, served with
// the WebAssembly MIME type, give the same reports as from disk.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { serve } from '../serve.mjs';
import { enter, kInclusions, launch, nativeReport, open, site } from './browser.mjs';

let server;
let chromium;
let opened;
before(async () => {
  server = await serve(site, 0);
  chromium = await launch();
  opened = await open(chromium.browser, `http://127.0.0.1:${server.address().port}/`);
});
after(async () => {
  await chromium?.close();
  server?.close();
});

test('over http the page streams quardo.wasm with its MIME type', () => {
  const byName = new Map(opened.requests.map((r) => [r.url.split('/').pop(), r.type]));
  assert.equal(byName.get('quardo.wasm'), 'application/wasm');
  assert.ok(byName.has('quardo.js'));
  assert.ok(!byName.has('quardo-single.js'));
  assert.deepEqual(opened.problems, []);
});

test('inclusions typed into the served page give the native reports byte for byte', async () => {
  for (const mode of ['h2o', 'hal', 'chn']) {
    const { o } = kInclusions.find((c) => c.mode === mode);
    const shown = await enter(opened.page, mode, o);
    assert.ok(Buffer.from(shown.report ?? '', 'utf8').equals(nativeReport(mode, o)), `${mode} ${o.label}`);
  }
  assert.deepEqual(opened.problems, []);
});

test('the server answers a missing file with 404 and keeps to its folder', async () => {
  const base = `http://127.0.0.1:${server.address().port}`;
  assert.equal((await fetch(base + '/no-such-file.js')).status, 404);
  for (const escape of ['/%2e%2e/%2e%2e/etc/passwd', '/..%2f..%2f..%2fetc%2fpasswd']) {
    assert.equal((await fetch(base + escape)).status, 404, escape);
  }
  assert.equal((await fetch(base + '/index.html')).headers.get('content-type'), 'text/html; charset=utf-8');
});
