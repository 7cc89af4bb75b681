// What the browser tests share: Debian's chromium through puppeteer-core, the page opened
// and watched for errors, and the native program's report of the same inclusion.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const site = process.env.QUARDO_SITE;
export const native = process.env.QUARDO_NATIVE;
export const nativeBatchProgram = process.env.QUARDO_NATIVE_BATCH;
export const examples = process.env.QUARDO_EXAMPLES;
export const shots = process.env.QUARDO_SHOTS;
if (!site || !native) throw new Error('QUARDO_SITE and QUARDO_NATIVE must be set (ctest sets them)');

// QUARDO_CHROMIUM, or the first chromium on PATH.
function chromium() {
  if (process.env.QUARDO_CHROMIUM) return process.env.QUARDO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch {}
    }
  }
  throw new Error('no chromium on PATH (scripts/setup web installs it; QUARDO_CHROMIUM names another)');
}

/// A headless chromium with a fresh profile; close() ends it and removes the profile.
export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'quardo-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox cannot run as root.
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium(), headless: true, userDataDir, args });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

/// Opens the page at `url` and waits until the calculator is ready. `problems` collects
/// every console error or warning, page error, failed request and error response.
export async function open(browser, url) {
  const page = await browser.newPage();
  const problems = [];
  const requests = [];
  page.on('console', (m) => {
    if (['error', 'warn', 'warning', 'assert'].includes(m.type())) problems.push(`console ${m.type()}: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`));
  page.on('response', (r) => {
    requests.push({ url: r.url(), type: r.headers()['content-type'] || '' });
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => document.documentElement.dataset.ready, { timeout: 20000 });
  return { page, problems, requests };
}

export const fileUrl = () => 'file://' + path.resolve(site, 'index.html');

/// The native program's report of an inclusion: the answers its dialogue asks for, with
/// the report going to a file, and that file's bytes.
export function nativeReport(mode, o) {
  const a = [o.label ?? ''];
  const yes = (b) => (b ? 'y' : 'n');
  if (mode === 'h2o' || mode === 'co2') a.push(o.TH);
  if (mode === 'hal') {
    a.push(yes(o.solid === 'clat'));
    if (o.solid !== 'clat') a.push(o.solid);
    a.push(o.Tm, o.TH);
  }
  if (mode === 'chm' || mode === 'chn') a.push(o.TH, o.phase, o.TV, o.F);
  if (mode === 'chn') {
    a.push(yes(o.Tm));
    if (o.Tm) a.push(o.Tm);
  }
  a.push('1', 'report.txt', 'n');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quardo-native-'));
  try {
    execFileSync(native, [mode], { cwd: dir, input: a.join('\n') + '\n', stdio: ['pipe', 'ignore', 'inherit'] });
    return fs.readFileSync(path.join(dir, 'report.txt'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

/// One inclusion of each mode and each branch of the modes' calculations; the values as a
/// person types them.
export const kInclusions = [
  { mode: 'h2o', o: { label: 'FI 1 TH150', TH: '150' } },
  { mode: 'h2o', o: { label: 'Quarz 7 – Einschluss mit Rändern, überprüft', TH: '312.5' } },
  { mode: 'co2', o: { label: 'TH20 LIQUID CO2', TH: '20' } },
  { mode: 'co2', o: { label: 'near critical', TH: '31.05' } },
  { mode: 'hal', o: { label: 'ice inclusion', solid: 'ice', Tm: '-10', TH: '100' } },
  { mode: 'hal', o: { label: 'halite last', solid: 'nacl', Tm: '250', TH: '200' } },
  { mode: 'hal', o: { label: 'clathrate inclusion', solid: 'clat', Tm: '5', TH: '250' } },
  // Numbers as a spreadsheet pastes them: a decimal comma and the minus sign U+2212.
  { mode: 'hal', o: { label: 'pasted numbers', solid: 'ice', Tm: '\u22123,5', TH: '185,2' } },
  { mode: 'chm', o: { label: 'FI 1 GAS', TH: '20', phase: 'gas', TV: '25', F: '0.99' } },
  { mode: 'chm', o: { label: 'FI 2 LIQUID', TH: '20', phase: 'liquid', TV: '25', F: '0.3' } },
  { mode: 'chn', o: { label: 'FI 5 DENSE BRINE', TH: '-10', phase: 'liquid', TV: '20', F: '0.22', Tm: '0.5' } },
  { mode: 'chn', o: { label: 'FI 1 GAS NO CLATHRATE', TH: '20', phase: 'gas', TV: '25', F: '0.99', Tm: '' } },
];

/// Types the observations into the page's form as a person would and presses Compute;
/// the report shown, or null with the problem shown instead.
export async function enter(page, mode, o) {
  await page.select('#mode', mode);
  for (const [name, value] of Object.entries(o)) {
    const selector = `#${mode}-${name}`;
    const tag = await page.$eval(selector, (e) => e.tagName);
    if (tag === 'SELECT') {
      await page.select(selector, value);
    } else {
      await page.$eval(selector, (e) => { e.value = ''; });
      await page.type(selector, value);
    }
  }
  await page.click('#compute');
  return page.evaluate(() => ({
    report: document.getElementById('result').hidden ? null : document.getElementById('report').textContent,
    problem: document.getElementById('problem').hidden ? null : document.getElementById('problem').textContent,
  }));
}

export function screenshot(page, name) {
  if (!shots) return Promise.resolve();
  fs.mkdirSync(shots, { recursive: true });
  return page.screenshot({ path: path.join(shots, name), fullPage: true });
}

/// quardo-batch of the native build on `csv` as standard input, in the folder `cwd` (this
/// process's when none is given): its standard output and error as texts and its exit status.
export function nativeBatch(mode, csv, args = [], cwd = undefined) {
  if (!nativeBatchProgram) throw new Error('QUARDO_NATIVE_BATCH must be set (ctest sets it)');
  const r = spawnSync(nativeBatchProgram, [mode, '-', '--csv', '-', ...args], { input: csv, encoding: 'utf8', cwd });
  if (r.error) throw r.error;
  return { stdout: r.stdout, stderr: r.stderr, status: r.status };
}

/// The lines of a text without their line ends; none for an empty text.
export const linesOf = (text) => (text === '' ? [] : text.replace(/\n$/, '').split('\n'));

/// A folder into which the browser's downloads go; file(name) resolves to a downloaded
/// file's bytes once it is complete.
export async function downloads(browser) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'quardo-downloads-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir, eventsEnabled: true });
  const names = new Map();
  const files = new Map();
  const waiting = new Map();
  session.on('Browser.downloadWillBegin', (e) => names.set(e.guid, e.suggestedFilename));
  session.on('Browser.downloadProgress', (e) => {
    if (e.state !== 'completed') return;
    const name = names.get(e.guid);
    const file = path.join(dir, name);
    const bytes = fs.readFileSync(file);
    fs.rmSync(file, { force: true });
    if (waiting.has(name)) waiting.get(name)(bytes);
    else files.set(name, bytes);
    waiting.delete(name);
  });
  return {
    file: (name) => new Promise((resolve) => {
      if (files.has(name)) {
        resolve(files.get(name));
        files.delete(name);
      } else {
        waiting.set(name, resolve);
      }
    }),
    remove: async () => {
      await session.detach();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}
