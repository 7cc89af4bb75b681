// The calculator's programming interface on the page: window.quardoReady, a promise of
// window.quardo once the WebAssembly module is running. The page uses only this.
//
//   quardo.modes()                       -> [{code, fluid, observations: [{name, optional}]}]
//   quardo.report(mode, observations)    -> the report text of one inclusion, as the
//       interactive program writes it; observations by name (any case), texts or numbers,
//       e.g. report('h2o', {label: 'FI 1', TH: '150'}). A refused value throws an Error
//       whose `column` and `reason` say which value and why.
//   quardo.inclusions(mode, csvText, options) -> {table, errors}: the batch table.
'use strict';

(function () {
  const page = document.currentScript ? document.currentScript.src : location.href;
  // A page opened from a file may not fetch a .wasm file: there the module that carries its
  // WebAssembly inside is loaded instead.
  const moduleFile = location.protocol === 'file:' ? 'quardo-single.js' : 'quardo.js';

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = new URL(src, page).href;
      script.onload = resolve;
      script.onerror = () => reject(new Error('cannot load ' + src));
      document.head.appendChild(script);
    });
  }

  const kOptions = ['models', 'tstep', 'tmax', 'host', 'sdTh', 'sdTm', 'draws', 'seed'];

  function refusal(column, reason) {
    const e = new Error(column ? column + ': ' + reason : reason);
    e.column = column;
    e.reason = reason;
    return e;
  }

  function build(module) {
    const modes = module.modes();
    const byCode = new Map(modes.map((m) => [m.code, m]));

    function modeOf(code) {
      const mode = byCode.get(String(code));
      if (!mode) {
        throw refusal('', 'no mode "' + String(code) + '"; the modes are ' +
                      modes.map((m) => m.code).join(', '));
      }
      return mode;
    }

    function text(value) {
      if (value === undefined || value === null) return '';
      if (typeof value === 'number' || typeof value === 'string') return String(value);
      throw new TypeError('an observation is a text or a number, not ' + typeof value);
    }

    function report(code, observations) {
      const mode = modeOf(code);
      const names = mode.observations.map((o) => o.name);
      const texts = names.map(() => '');
      for (const [key, value] of Object.entries(observations || {})) {
        const k = names.findIndex((n) => n.toLowerCase() === key.toLowerCase());
        if (k < 0) {
          throw refusal(key, 'not an observation of mode ' + mode.code + ' (' +
                        names.join(', ') + ')');
        }
        texts[k] = text(value);
      }
      const r = module.report(mode.code, texts);
      if (r.report === undefined) throw refusal(r.column, r.reason);
      return r.report;
    }

    function inclusions(code, csvText, options) {
      const mode = modeOf(code);
      if (typeof csvText !== 'string') throw new TypeError('the CSV text must be a string');
      for (const key of Object.keys(options || {})) {
        if (!kOptions.includes(key)) {
          throw refusal('', 'no option "' + key + '"; the options are ' + kOptions.join(', '));
        }
      }
      return module.inclusions(mode.code, csvText, options || {});
    }

    return Object.freeze({
      modes: () => modes.map((m) => ({ code: m.code, fluid: m.fluid,
        observations: m.observations.map((o) => ({ name: o.name, optional: o.optional })) })),
      report,
      inclusions,
    });
  }

  window.quardoReady = loadScript(moduleFile)
    .then(() => createQuardo())
    .then((module) => {
      window.quardo = build(module);
      return window.quardo;
    });
})();
