// Sizes of the site and how soon its page is ready in Debian's chromium, from disk and over
// http; how long one report takes in the page; and a 1000-row hal table with the modern
// model in the page against the native quardo-batch (QUARDO_NATIVE_BATCH, default
// build/release/batch/quardo-batch) on the same rows.
//   node web/measure.mjs SITE        (scripts/web measure builds the site and runs this)
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from './serve.mjs';

process.env.QUARDO_SITE ??= process.argv[2];
process.env.QUARDO_NATIVE ??= '-';
const { launch, site } = await import('./tests/browser.mjs');

const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
const kb = (n) => (n / 1024).toFixed(1) + ' KiB';
const page = ['index.html', 'style.css', 'quardo-api.js', 'app.js'];
const pageGz = page.reduce((s, f) => s + gz(f), 0);
console.log('size, gzip -9:');
console.log(`  quardo.wasm ${kb(gz('quardo.wasm'))} + quardo.js ${kb(gz('quardo.js'))} = ${kb(gz('quardo.wasm') + gz('quardo.js'))}`);
console.log(`  quardo-single.js (WebAssembly inside) ${kb(gz('quardo-single.js'))}`);
console.log(`  the page (${page.join(', ')}) ${kb(pageGz)}`);

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const chromium = await launch();
const server = await serve(site, 0);
try {
  for (const [how, url] of [['file://', 'file://' + path.resolve(site, 'index.html')],
    ['http://127.0.0.1', `http://127.0.0.1:${server.address().port}/`]]) {
    const ready = [];
    for (let i = 0; i < 9; ++i) {
      const context = await chromium.browser.createBrowserContext();
      const p = await context.newPage();
      await p.goto(url, { waitUntil: 'load' });
      await p.waitForFunction(() => document.documentElement.dataset.ready);
      ready.push(await p.evaluate(() => Number(document.documentElement.dataset.ready)));
      await context.close();
    }
    console.log(`page ready (module running, form enabled) after navigation start, ${how}: ` +
      `median ${median(ready).toFixed(0)} ms, max ${Math.max(...ready).toFixed(0)} ms of ${ready.length}`);
  }
  const context = await chromium.browser.createBrowserContext();
  const p = await context.newPage();
  await p.goto(`http://127.0.0.1:${server.address().port}/`, { waitUntil: 'load' });
  const times = await p.evaluate(async () => {
    const q = await window.quardoReady;
    const cases = {
      'h2o, TH 150 °C': ['h2o', { label: 'a', TH: '150' }],
      'co2, TH 20 °C': ['co2', { label: 'a', TH: '20' }],
      'hal, ice -10 °C, TH 100 °C': ['hal', { label: 'a', solid: 'ice', Tm: '-10', TH: '100' }],
      'chm, gas, TH 20 °C': ['chm', { label: 'a', TH: '20', phase: 'gas', TV: '25', F: '0.99' }],
    };
    const out = {};
    for (const [name, [mode, o]] of Object.entries(cases)) {
      const runs = [];
      for (let r = 0; r < 5; ++r) {
        let n = 0;
        const t0 = performance.now();
        while (performance.now() - t0 < 200) { q.report(mode, o); ++n; }
        runs.push((performance.now() - t0) / n);
      }
      runs.sort((a, b) => a - b);
      out[name] = runs[2];
    }
    return out;
  });
  console.log('one report through window.quardo.report, median of 5 runs of 200 ms:');
  for (const [name, ms] of Object.entries(times)) console.log(`  ${name}: ${(ms * 1000).toFixed(0)} µs`);

  // 1000 brine inclusions, ice melting at -0.5 to -20 °C and TH 100 to 400 °C.
  let csv = 'label,solid,Tm,TH\n';
  for (let i = 0; i < 1000; ++i) {
    csv += `FI ${i},ice,${(-0.5 - (i % 40) * 0.5).toFixed(1)},${(100 + (i * 7) % 300).toFixed(1)}\n`;
  }
  const page = await p.evaluate((csv) => {
    const runs = [];
    let table = '';
    for (let r = 0; r < 9; ++r) {
      const t0 = performance.now();
      table = window.quardo.inclusions('hal', csv, { models: 'modern' }).table;
      runs.push(performance.now() - t0);
    }
    return { ms: runs.sort((a, b) => a - b)[4], lines: table.split('\n').length };
  }, csv);
  const program = process.env.QUARDO_NATIVE_BATCH ??
    path.resolve(path.dirname(new URL(import.meta.url).pathname), '../build/release/batch/quardo-batch');
  // The whole table is read (it is larger than spawnSync's default buffer, past which the
  // program would be stopped early), and a run that did not finish counts as a failure.
  const nativeRuns = (jobs) => {
    const runs = [];
    for (let r = 0; r < 9; ++r) {
      const t0 = performance.now();
      const run = spawnSync(program, ['hal', '-', '--csv', '-', '--model', 'modern', '--jobs', String(jobs)],
        { input: csv, encoding: 'utf8', maxBuffer: 1 << 30 });
      runs.push(performance.now() - t0);
      if (run.error) throw run.error;
      if (run.status !== 0) throw new Error(`${program} ended with status ${run.status} ${run.signal ?? ''}`);
      const lines = run.stdout.split('\n').length;
      if (lines !== page.lines) throw new Error(`the page's table has ${page.lines} lines, the program's ${lines}`);
    }
    return runs.sort((a, b) => a - b)[4];
  };
  const one = nativeRuns(1);
  const all = nativeRuns(os.availableParallelism());
  console.log('1000-row hal table, --model modern, median of 9:');
  console.log(`  page, window.quardo.inclusions (one thread): ${page.ms.toFixed(0)} ms`);
  console.log(`  native quardo-batch, whole program: --jobs 1 ${one.toFixed(0)} ms (page ${(page.ms / one).toFixed(2)}x), ` +
    `--jobs ${os.availableParallelism()} ${all.toFixed(0)} ms (page ${(page.ms / all).toFixed(2)}x)`);
  await context.close();
} finally {
  await chromium.close();
  server.close();
}
