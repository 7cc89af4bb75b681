// The page: a form for the observations of one inclusion and its report; the summary (a
// line per inclusion and model), the isochore table and the plot of that inclusion or of a
// table of many, with their downloads. It calls the calculator only through window.quardo
// (quardo-api.js); its controls of the table, their groups, labels and the reasons why one
// does not apply come from the calculator's table of options, and every message about the
// table, its rows and the options is the calculator's, in the page's words.
'use strict';

// What each observation is, in the words of the microscope; per mode where they differ.
const kObservations = {
  label: {
    text: 'Inclusion label',
    hint: 'The report keeps up to 40 characters (an accented letter or a symbol counts as two or three).',
  },
  TH: { text: 'Homogenization temperature TH, °C', number: true },
  solid: {
    text: 'Solid that melted last',
    choices: [['ice', 'ice'], ['nacl', 'halite (NaCl)'], ['clat', 'clathrate']],
  },
  Tm: { text: 'Final melting temperature Tm of that solid, °C', number: true },
  phase: {
    text: 'The inclusion homogenized into',
    hint: 'Its isochores follow the density of that phase.',
    choices: [['liquid', 'liquid'], ['vapour', 'vapour'], ['', 'not recorded: both isochores']],
  },
  TV: { text: 'Temperature TV of the CO2 volume estimate, °C', number: true },
  F: { text: 'CO2 volume fraction F at TV, 0 to 1', number: true },
  raman_delta: {
    text: 'Raman splitting Δ of the CO2 Fermi diad, cm⁻¹',
    hint: 'Its density comes from the Raman densimeter chosen below; with TH empty the report is left out.',
    number: true,
  },
};
const kModeObservations = {
  hal: {
    phase: {
      text: 'The inclusion homogenized into',
      hint: 'The vapour has the Driesner isochore alone; the classic equations treat the liquid.',
      choices: [['liquid', 'liquid'], ['vapour', 'vapour']],
    },
  },
  chm: {
    TH: { text: 'CO2 homogenization temperature TH, °C', number: true },
    phase: { text: 'CO2 homogenized into', choices: [['liquid', 'liquid'], ['gas', 'gas']] },
    TH_total: {
      text: 'Total homogenization temperature TH_total, °C',
      hint: 'Where the Duan-Zhang-2006 isochore starts; the classic report does not use it.',
      number: true,
    },
  },
  chn: {
    TH: { text: 'CO2 homogenization temperature TH, °C', number: true },
    phase: { text: 'CO2 homogenized into', choices: [['liquid', 'liquid'], ['gas', 'gas']] },
    Tm: {
      text: 'Clathrate melting temperature Tm, °C',
      hint: 'Leave it empty for an inclusion without salt.',
      number: true,
    },
  },
};

const $ = (id) => document.getElementById(id);

function describe(mode, name) {
  return (kModeObservations[mode] || {})[name] || kObservations[name] || { text: name };
}

// ---- problems beside the fields ----------------------------------------------------------

// The elements that describe a control (aria-describedby) without those of `drop`, with
// `add` after them where it is given.
function redescribe(input, drop, add) {
  const ids = (input.getAttribute('aria-describedby') || '').split(' ')
    .filter((id) => id && !drop.includes(id));
  if (add) ids.push(add);
  if (ids.length > 0) input.setAttribute('aria-describedby', ids.join(' '));
  else input.removeAttribute('aria-describedby');
}

// Marks a field as the one a problem (the element `problemId`) is about; the mark and the
// problem go as soon as the field is changed, and nothing typed is touched.
function markInvalid(input, problemId) {
  input.setAttribute('aria-invalid', 'true');
  input.dataset.problem = problemId;
  redescribe(input, [problemId], problemId);
}

function unmark(input) {
  input.removeAttribute('aria-invalid');
  redescribe(input, [input.dataset.problem]);
  delete input.dataset.problem;
}

function clearProblem(problemId) {
  const problem = $(problemId);
  problem.hidden = true;
  problem.replaceChildren();
  for (const input of document.querySelectorAll(`[data-problem="${problemId}"]`)) unmark(input);
}

// A changed field takes its problem away.
function watchForChanges() {
  const changed = (event) => {
    const problemId = event.target.dataset && event.target.dataset.problem;
    if (problemId) clearProblem(problemId);
  };
  document.addEventListener('input', changed);
  document.addEventListener('change', changed);
}

// ---- one inclusion -----------------------------------------------------------------------

function field(id, labelText) {
  const div = document.createElement('div');
  div.className = 'field';
  const label = document.createElement('label');
  label.htmlFor = id;
  label.textContent = labelText;
  div.appendChild(label);
  return div;
}

function choiceList(choices) {
  const input = document.createElement('select');
  for (const [value, text] of choices) {
    const c = document.createElement('option');
    c.value = value;
    c.textContent = text;
    input.appendChild(c);
  }
  return input;
}

function textInput(numeric) {
  const input = document.createElement('input');
  input.type = 'text';
  input.autocomplete = 'off';
  input.spellcheck = false;
  if (numeric) input.inputMode = numeric;
  return input;
}

// A hint under a control, which the control names as its description.
function addHint(div, input, text) {
  if (!text) return;
  const hint = document.createElement('span');
  hint.className = 'hint';
  hint.id = input.id + '-hint';
  hint.textContent = text;
  input.setAttribute('aria-describedby', hint.id);
  div.appendChild(hint);
}

// One fieldset per mode, all kept in the page, so that what was typed for one mode stays
// when another is chosen for a while.
function buildForm(modes) {
  const select = $('mode');
  const holder = $('observations');
  for (const mode of modes) {
    const option = document.createElement('option');
    option.value = mode.code;
    option.textContent = mode.code + ': ' + mode.fluid;
    select.appendChild(option);

    const set = document.createElement('fieldset');
    set.id = 'mode-' + mode.code;
    set.dataset.mode = mode.code;
    const legend = document.createElement('legend');
    legend.textContent = 'One inclusion of ' + mode.fluid;
    set.appendChild(legend);
    for (const o of mode.observations) {
      const d = describe(mode.code, o.name);
      const id = mode.code + '-' + o.name;
      const div = field(id, d.text);
      const input = d.choices ? choiceList(d.choices) : textInput(d.number ? 'decimal' : '');
      input.id = id;
      input.name = o.name;
      div.appendChild(input);
      addHint(div, input, d.hint);
      set.appendChild(div);
    }
    holder.appendChild(set);
  }
}

function showMode() {
  const code = $('mode').value;
  for (const set of $('observations').children) set.hidden = set.dataset.mode !== code;
  const mode = window.quardo.modes().find((m) => m.code === code);
  $('csv-columns').textContent = mode.observations
    .map((o) => o.name + (o.optional ? ' (optional)' : '')).join(', ');
  $('load-example').disabled = !(code in window.quardo.examples());
  updateControls();
}

// Shows why the inclusion was refused beside the form; what was typed stays as it is.
function showProblem(code, error) {
  const problem = $('problem');
  const input = error.column ? $(code + '-' + error.column) : null;
  problem.textContent = (input
    ? describe(code, error.column).text + ': ' + error.reason
    : (error.reason || error.message)) +
    (error.warnings || []).map((w) => ' Warning: ' + w.reason).join('');
  problem.hidden = false;
  $('result').hidden = true;
  if (input) {
    markInvalid(input, 'problem');
    input.focus();
  }
}

function compute(event) {
  event.preventDefault();
  clearProblem('problem');
  const code = $('mode').value;
  const observations = {};
  for (const input of $('mode-' + code).querySelectorAll('input, select')) {
    observations[input.name] = input.value;
  }
  // A Raman splitting alone gives isochores but no report, which is computed from TH.
  const ramanAlone = !observations.TH && observations.raman_delta;
  try {
    if (ramanAlone) {
      $('result').hidden = true;
      $('status').textContent = 'No report without TH: the table below comes from the Raman splitting.';
    } else {
      $('report').textContent = window.quardo.report(code, observations);
      $('result').hidden = false;
      $('status').textContent = 'The report is below.';
    }
  } catch (error) {
    $('status').textContent = 'Not computed: the form says why.';
    showProblem(code, error);
    return;
  }
  // The same inclusion as a table of one row gives its isochores.
  const names = Object.keys(observations);
  const quote = (v) => '"' + String(v).replace(/"/g, '""') + '"';
  const csv = names.join(',') + '\n' + names.map((n) => quote(observations[n])).join(',') + '\n';
  computeTable(code, csv, { form: names });
}

// ---- the controls of the table -----------------------------------------------------------

// The densimeter's choice of the standards pasted beside it.
const kOwnStandards = 'own';

// One fieldset per group of the command line's options that has controls on the page, in
// the order of its usage, each control with its label and hint, and a place for the reason
// why it does not apply.
function buildControls(quardo) {
  const controls = quardo.controls();
  for (const group of quardo.groups()) {
    const members = controls.filter((c) => c.group === group.name);
    if (members.length === 0) continue;
    const set = document.createElement('fieldset');
    set.id = 'group-' + group.name;
    set.className = 'options';
    const legend = document.createElement('legend');
    legend.textContent = group.title;
    set.appendChild(legend);
    if (group.hint) {
      const hint = document.createElement('p');
      hint.className = 'hint group-hint';
      hint.textContent = group.hint;
      set.appendChild(hint);
    }
    const reason = document.createElement('p');
    reason.className = 'reason';
    reason.id = set.id + '-reason';
    reason.hidden = true;
    set.appendChild(reason);
    for (const c of members) set.appendChild(control(c));
    $('option-groups').appendChild(set);
  }
  setUpDensimeter();
}

function control(c) {
  const div = field(c.key, c.label);
  div.classList.toggle('check', c.kind === 'flag');
  div.dataset.option = c.key;
  let input;
  if (c.choices.length > 0) {
    const choices = c.default === '' ? [{ value: '', text: 'none' }, ...c.choices] : c.choices;
    input = choiceList(choices.map((x) => [x.value, x.text]));
    if (c.default !== '') input.value = c.default;
  } else if (c.kind === 'flag') {
    input = document.createElement('input');
    input.type = 'checkbox';
  } else {
    input = textInput(c.kind === 'whole' ? 'numeric' : 'decimal');
    if (c.default !== '') input.placeholder = c.default;
  }
  input.id = c.key;
  input.name = c.key;
  if (c.kind === 'flag') div.prepend(input);
  else div.appendChild(input);
  addHint(div, input, c.hint);
  const reason = document.createElement('span');
  reason.className = 'reason';
  reason.id = c.key + '-reason';
  reason.hidden = true;
  div.appendChild(reason);
  return div;
}

// The densimeter's controls of a co2 table: its published ones, or the standards pasted
// beside it, which the choice "my standards" shows.
function setUpDensimeter() {
  const densimeter = $('densimeter');
  if (!densimeter) return;
  const own = document.createElement('option');
  own.value = kOwnStandards;
  own.textContent = 'my standards';
  densimeter.appendChild(own);
  const div = document.createElement('div');
  div.className = 'field wide';
  div.dataset.densimeter = kOwnStandards;
  const label = document.createElement('label');
  label.htmlFor = 'standards';
  label.textContent = 'Standards as CSV: delta,rho (g/cm³) or delta,T_C,P_bar (a gas cell)';
  const area = document.createElement('textarea');
  area.id = 'standards';
  area.name = 'standards';
  area.rows = 4;
  area.spellcheck = false;
  area.autocomplete = 'off';
  div.append(label, area);
  densimeter.closest('.field').after(div);
}

// The options of the table and plot as the controls give them: those that apply, or with
// `all` every one, as typed.
function tableOptions(all = false) {
  const o = { reports: true, plot: true };
  for (const c of window.quardo.controls()) {
    if ($(c.key).disabled && !all) continue;
    if (c.kind === 'flag') {
      if ($(c.key).checked) o[c.key] = true;
      continue;
    }
    const value = $(c.key).value.trim();
    if (value !== '') o[c.key] = value;
  }
  // Pasted standards stand for the densimeter "my standards".
  if (o.densimeter === kOwnStandards) {
    delete o.densimeter;
    o.standards = $('standards').value;
  }
  return o;
}

// Each control that does nothing with the others as they are is disabled, its reason beside
// it; a group none of whose controls applies shows the reason once, its controls folded
// away. What was typed into them stays.
function updateControls() {
  if (!window.quardo) return;
  // What applies follows from every control as it stands, those disabled so far too.
  const why = new Map(window.quardo.inapplicable($('mode').value, tableOptions(true))
    .map((x) => [x.key, x]));
  for (const set of $('option-groups').children) {
    const fields = [...set.querySelectorAll('[data-option]')];
    const reasons = fields.map((f) => why.get(f.dataset.option));
    const whole = reasons.every((r) => r) && new Set(reasons.map((r) => r.code)).size === 1;
    const groupReason = $(set.id + '-reason');
    groupReason.hidden = !whole;
    groupReason.textContent = whole ? reasons[0].words : '';
    set.classList.toggle('folded', whole);
    fields.forEach((f, k) => {
      const input = $(f.dataset.option);
      const reason = $(f.dataset.option + '-reason');
      const r = reasons[k];
      input.disabled = Boolean(r);
      reason.hidden = !r || whole;
      reason.textContent = r && !whole ? r.words : '';
      redescribe(input, [reason.id, groupReason.id], r && (whole ? groupReason.id : reason.id));
    });
  }
  const densimeter = $('densimeter');
  if (densimeter) {
    for (const f of $('option-groups').querySelectorAll('[data-densimeter]')) {
      f.hidden = densimeter.disabled || densimeter.value !== f.dataset.densimeter;
    }
  }
}

// A run that could not start or could not end (an option, the standards, the header of the
// table, a row that needs a densimeter): the reasons beside the controls, the control to
// blame marked; nothing typed changes.
function showBatchProblem(problems, source) {
  const box = $('batch-problem');
  box.replaceChildren(...problems.map((p) => {
    const line = document.createElement('p');
    line.textContent = p.words;
    return line;
  }));
  box.hidden = false;
  // The rows of the form's inclusion are no text to mark.
  const first = problems[0] || {};
  const input = first.control === 'table' ? (source.form ? null : $('csv')) : $(first.control || '');
  if (!input) return;
  markInvalid(input, 'batch-problem');
  if (input === $('csv') && first.line > 0) selectLine(first.line);
  else input.focus();
}

// ---- the results -------------------------------------------------------------------------

// The fields of a CSV text as rows (the table quardo-batch writes: commas, double quotes).
function parseCsv(text, most) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length && rows.length < most; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(field); field = ''; }
    else if (c === '\n') { row.push(field); rows.push(row); row = []; field = ''; }
    else if (c !== '\r') field += c;
  }
  if (field !== '' || row.length > 0) rows.push([...row, field]);
  return rows;
}

function countLines(text) {
  let n = 0;
  for (let i = text.indexOf('\n'); i >= 0; i = text.indexOf('\n', i + 1)) ++n;
  return n;
}

// The table shows this many of its lines; the download holds all of them.
const kShownLines = 300;

// A table the calculator wrote (CSV) in the table element `id`: each number of a column the
// calculator knows rounded to the digits that matter for its quantity and unit, its full
// value on hovering (and in the download); the columns for which `own(k)` is true (the
// input's own in the summary) as they are. Gives how many lines the CSV holds.
function showCsv(id, csv, own = () => false) {
  const rows = parseCsv(csv, kShownLines + 1);
  const head = $(id).tHead;
  const body = $(id).tBodies[0];
  head.replaceChildren();
  body.replaceChildren();
  const names = rows[0] || [];
  const columns = names.map((name, k) => (own(k, names) ? null : window.quardo.column(name)));
  const numeric = (c) => c && (c.kind === 'number' || c.kind === 'count');
  if (rows.length > 0) {
    const tr = head.insertRow();
    names.forEach((name, k) => {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = name;
      if (columns[k]) th.title = columns[k].meaning;
      if (numeric(columns[k])) th.className = 'number';
      tr.appendChild(th);
    });
  }
  for (const row of rows.slice(1)) {
    const tr = body.insertRow();
    row.forEach((value, k) => {
      const td = tr.insertCell();
      const c = columns[k];
      const x = Number(value);
      if (c && c.kind === 'number' && value !== '' && Number.isFinite(x)) {
        td.textContent = x.toFixed(c.decimals);
        td.title = value;
      } else {
        td.textContent = value;
      }
      if (numeric(c)) td.className = 'number';
    });
  }
  return Math.max(countLines(csv) - 1, 0);
}

// A table shown by showCsv with its caption: how many lines, each one `per` what.
function showCaptioned(id, captionId, csv, per, own) {
  const lines = showCsv(id, csv, own);
  $(captionId).textContent = lines > kShownLines
    ? `The first ${kShownLines} of ${lines} lines, the numbers rounded; the download holds all of them in full.`
    : `${lines} ${lines === 1 ? 'line' : 'lines'}: one per ${per}, the numbers rounded (the download holds them in full).`;
}

// The summary: the computed columns from the model's on; those before it but the first (the
// row) are the input's own, shown as they are.
function showSummary(summary) {
  showCaptioned('summary-table', 'summary-caption', summary, 'inclusion and model',
    (k, names) => k > 0 && k < names.indexOf('model'));
}

function showTable(table) {
  showCaptioned('table', 'table-caption', table, 'inclusion, temperature and model');
}

// Selects line `n` (from 1) of the text area, where a message points.
function selectLine(n) {
  const text = $('csv').value;
  let start = 0;
  for (let k = 1; k < n && start >= 0; ++k) {
    start = text.indexOf('\n', start);
    if (start >= 0) ++start;
  }
  if (start < 0) return;
  const end = text.indexOf('\n', start);
  $('csv').focus();
  $('csv').setSelectionRange(start, end < 0 ? text.length : end);
}

// The warnings, the rows left out and the notes over the table; each leads to its row (the
// text area's line) or, for the inclusion of the form, to the field it names, which it names
// by its label.
function showMessages(code, messages, source) {
  const list = $('message-list');
  list.replaceChildren();
  for (const m of messages) {
    const item = document.createElement('li');
    if (m.warning) item.className = 'warning';
    else if (m.note) item.className = 'note';
    const go = document.createElement('button');
    go.type = 'button';
    go.className = 'link';
    const field = !source.form ? null
      : m.warning ? (m.warning.column && $(code + '-' + m.warning.column) ? m.warning.column : null)
        : m.column > 0 ? source.form[m.column - 1] : null;
    if (source.form) {
      const what = field ? describe(code, field).text : 'The inclusion';
      const kind = m.warning ? 'Warning: ' : m.note ? 'Note: ' : '';
      go.textContent = kind + what + ': ' + m.reason;
    } else {
      go.textContent = m.words;
    }
    go.addEventListener('click', () => {
      if (source.form) { if (field) $(code + '-' + field).focus(); } else selectLine(m.line);
    });
    item.appendChild(go);
    list.appendChild(item);
  }
  $('messages').hidden = messages.length === 0;
}

function showPlot(svg) {
  const doc = new DOMParser().parseFromString(svg, 'image/svg+xml');
  const root = doc.documentElement;
  $('plot').replaceChildren();
  if (root.nodeName !== 'svg' || doc.getElementsByTagName('parsererror').length > 0) return false;
  root.removeAttribute('width');
  root.removeAttribute('height');
  root.setAttribute('aria-hidden', 'true');
  $('plot').appendChild(document.importNode(root, true));
  return true;
}

// The plot's legend is set in 7 points; below this many pixels per point it would be hard to
// read, so a narrower screen gets a plot drawn narrower, its legend below it.
const kPixelsPerPoint = 1.4;
const kPointsPerMm = 72 / 25.4;
const kPlotWidthMm = 120;

function narrowPlot() {
  const room = $('batch').clientWidth;
  if (room <= 0 || room >= kPlotWidthMm * kPointsPerMm * kPixelsPerPoint) return undefined;
  return Math.max(40, Math.floor(room / kPixelsPerPoint / kPointsPerMm));
}

// The tables of the last computation, its plot and its mode, for the downloads.
const last = { code: '', table: '', summary: '', svg: '' };

// Computes the table and plot of `csv`, from the text area or (source.form, the names of
// its columns) from the form, and shows them.
function computeTable(code, csv, source) {
  clearProblem('batch-problem');
  let r;
  try {
    r = window.quardo.inclusions(code, csv, { ...tableOptions(), narrowPlot: narrowPlot() });
  } catch (error) {
    showBatchProblem([{ words: error.message, control: '', line: 0 }], source);
    return;
  }
  if (r.status === 1) {
    $('results').hidden = true;
    $('status').textContent = 'Not computed: the reason is beside the table’s controls.';
    showBatchProblem(r.problems, source);
    return;
  }
  last.code = code;
  last.table = r.table;
  last.summary = r.summaryTable;
  last.svg = r.svg;
  $('summary').textContent = r.outcome;
  showSummary(r.summaryTable);
  showTable(r.table);
  showMessages(code, r.messages, source);
  const drawn = showPlot(r.svg);
  $('plot-figure').hidden = !drawn;
  $('download-svg').disabled = !drawn;
  $('download-png').disabled = !drawn;
  $('reports').textContent = r.reports;
  $('results').hidden = false;
  const warned = r.messages.some((m) => m.warning);
  if (!source.form) {
    $('status').textContent = r.messages.some((m) => !m.note)
      ? 'Computed; some rows are left out, the list over the table says why.'
      : warned ? 'Computed, with warnings on observations that cannot be: the list over the table says why.'
        : 'Computed: the table and the plot are below.';
  } else if (warned) {
    $('status').textContent = 'The report is below, with warnings on observations that cannot be over the table.';
  }
}

function computeCsv(event) {
  event.preventDefault();
  computeTable($('mode').value, $('csv').value, {});
}

// ---- the table's input -------------------------------------------------------------------

// The rows typed before an example took their place, to put back.
let ownRows = null;

// The example of the chosen mode in the text area, computed; rows typed there before can be
// put back.
function loadExample() {
  const code = $('mode').value;
  const example = window.quardo.examples()[code];
  if (example === undefined) return;
  const typed = $('csv').value;
  const examples = Object.values(window.quardo.examples());
  if (typed.trim() !== '' && !examples.includes(typed)) ownRows = typed;
  $('restore-rows').hidden = ownRows === null;
  $('csv').value = example;
  clearProblem('batch-problem');
  $('status').textContent = 'The example of ' + code + ' is in the table below, computed.';
  computeTable(code, example, {});
}

function restoreRows() {
  if (ownRows === null) return;
  $('csv').value = ownRows;
  ownRows = null;
  $('restore-rows').hidden = true;
  $('csv').focus();
}

// A file chosen or dropped: its text goes into the text area (so it can be looked at and
// mended there), then it is computed.
async function readFile(file) {
  if (!file) return;
  try {
    $('csv').value = await file.text();
  } catch (error) {
    showBatchProblem([{ words: 'Cannot read ' + file.name + ': ' + error.message, control: 'table', line: 0 }], {});
    return;
  }
  $('status').textContent = 'Read ' + file.name + '.';
  computeTable($('mode').value, $('csv').value, {});
}

function download(name, blob) {
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// Pixels of the PNG per point of the plot: 300 dots per inch, as quardo-batch draws it.
const kPngPixelsPerPoint = 300 / 72;

// The plot drawn into a canvas at 300 dots per inch, white behind it, as a PNG.
function pngOf(svg) {
  return new Promise((resolve, reject) => {
    const box = /viewBox="0 0 ([\d.]+) ([\d.]+)"/.exec(svg);
    const image = new Image();
    image.onload = () => {
      const canvas = document.createElement('canvas');
      canvas.width = Math.round(Number(box[1]) * kPngPixelsPerPoint);
      canvas.height = Math.round(Number(box[2]) * kPngPixelsPerPoint);
      const context = canvas.getContext('2d');
      context.fillStyle = '#ffffff';
      context.fillRect(0, 0, canvas.width, canvas.height);
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))), 'image/png');
    };
    image.onerror = () => reject(new Error('the plot could not be drawn as an image'));
    image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(svg);
  });
}

function setUpTable(quardo) {
  buildControls(quardo);
  $('option-groups').addEventListener('input', updateControls);
  $('option-groups').addEventListener('change', updateControls);
  $('batch').addEventListener('submit', computeCsv);
  $('load-example').addEventListener('click', loadExample);
  $('restore-rows').addEventListener('click', restoreRows);
  $('csv-file').addEventListener('change', () => readFile($('csv-file').files[0]));
  const area = $('table-input');
  area.addEventListener('dragover', (e) => {
    if ([...e.dataTransfer.types].includes('Files')) {
      e.preventDefault();
      area.classList.add('dropping');
    }
  });
  area.addEventListener('dragleave', () => area.classList.remove('dropping'));
  area.addEventListener('drop', (e) => {
    area.classList.remove('dropping');
    if (e.dataTransfer.files.length === 0) return;
    e.preventDefault();
    readFile(e.dataTransfer.files[0]);
  });
  $('download-csv').addEventListener('click', () =>
    download(`quardo-${last.code}.csv`, new Blob([last.table], { type: 'text/csv' })));
  $('download-summary').addEventListener('click', () =>
    download(`quardo-${last.code}-summary.csv`, new Blob([last.summary], { type: 'text/csv' })));
  $('download-svg').addEventListener('click', () =>
    download(`quardo-${last.code}.svg`, new Blob([last.svg], { type: 'image/svg+xml' })));
  $('download-png').addEventListener('click', () =>
    pngOf(last.svg).then((blob) => download(`quardo-${last.code}.png`, blob),
      (error) => { $('status').textContent = error.message; }));
  $('compute-table').disabled = false;
}

window.quardoReady.then(
  (quardo) => {
    buildForm(quardo.modes());
    setUpTable(quardo);
    watchForChanges();
    $('inclusion').addEventListener('submit', compute);
    $('mode').addEventListener('input', showMode);
    $('mode').addEventListener('change', showMode);
    showMode();
    $('mode').disabled = false;
    $('compute').disabled = false;
    $('status').textContent = 'Ready. Choose the chemical system, type the observations and press Compute, or give a table of inclusions below.';
    document.documentElement.dataset.ready = String(performance.now());
  },
  (error) => {
    $('status').textContent = 'The calculator could not start in this browser: ' + error.message;
  });
