// The web page's half of the backend (see platform/web/Page.h): the canvas's
// pixels, downloads, the lines the page shows, and what the browser knows.
mergeInto(LibraryManager.library, {
  $KorbalindPage: {
    canvas: null,
    context: null,
    shown: false,  // the first picture is on the canvas
    image: null,  // an ImageData over the surface in the module's memory
    // An element of the page; null where there is no page (the tests under node).
    element: function (id) { return typeof document === 'undefined' ? null : document.getElementById(id); },
    offered: null,  // a file waiting for its link in the next notice line
    // A link that downloads the file `name` of the page's memory.  The file
    // keeps its name, which holds its number, but lets go of its bytes: a
    // long lesson does not fill the page's memory.
    link: function (name) {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([FS.readFile(name)]));
      link.download = name.substring(name.lastIndexOf('/') + 1);
      link.textContent = link.download;
      FS.truncate(name, 0);
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
      return link;
    },
  },

  korbalind_page_show__deps: ['$KorbalindPage'],
  korbalind_page_show: function (pixels, surfaceWidth, surfaceHeight, x, y, width, height) {
    const page = KorbalindPage;
    if (page.canvas === null) {
      page.canvas = page.element('korbalind');
      if (page.canvas === null) return;
      page.context = page.canvas.getContext('2d', {alpha: false});
    }
    // A new surface, or memory that grew and so moved: a new view of it.
    const image = page.image;
    if (image === null || image.width !== surfaceWidth || image.height !== surfaceHeight ||
        image.data.buffer !== HEAPU8.buffer || image.data.byteOffset !== pixels) {
      page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, surfaceWidth * surfaceHeight * 4),
                                 surfaceWidth, surfaceHeight);
    }
    page.context.putImageData(page.image, 0, 0, x, y, width, height);
    if (!page.shown) {
      page.shown = true;
      performance.mark('korbalind-first-picture');  // for the page's figures
    }
  },

  korbalind_page_announce__deps: ['$KorbalindPage'],
  korbalind_page_announce: function (text) {
    const said = KorbalindPage.element('said');
    if (said === null) return;
    // The same words again are a new announcement: the region is emptied
    // first, so that a screen reader reads them once more.
    said.textContent = '';
    said.textContent = UTF8ToString(text);
  },

  // Sound through Web Audio: an oscillator for the tone, buffers for the
  // tick and the chime.  The context starts at the first sound, after the
  // key that asked for it.  Where the page has a list korbalindHeard (a
  // test's hook), what was played goes into it: each tone's pitch, each
  // buffer's samples.
  korbalind_page_sound__deps: ['$KorbalindPage'],
  korbalind_page_sound: function (hz, tick, tickCount, chime, chimeCount, rate) {
    if (typeof window === 'undefined' || !(window.AudioContext || window.webkitAudioContext)) return;
    const heard = Array.isArray(window.korbalindHeard) ? window.korbalindHeard : null;
    const page = KorbalindPage;
    if (!page.audio) {
      if (hz <= 0 && tickCount === 0 && chimeCount === 0) return;
      const context = new (window.AudioContext || window.webkitAudioContext)();
      const gain = context.createGain();
      gain.gain.value = 0;
      gain.connect(context.destination);
      const tone = context.createOscillator();
      tone.type = 'sine';
      tone.connect(gain);
      tone.start();
      page.audio = { context, gain, tone, hz: 0 };
    }
    const audio = page.audio, now = audio.context.currentTime;
    if (hz > 0) audio.tone.frequency.setTargetAtTime(hz, now, 0.02);
    audio.gain.gain.setTargetAtTime(hz > 0 ? 0.2 : 0, now, 0.02);
    if (heard !== null && hz !== audio.hz) heard.push({ tone: hz });
    audio.hz = hz;
    const play = function (samples, count, what) {
      if (count === 0) return;
      const copy = new Float32Array(HEAPF32.buffer, samples, count).slice();
      const buffer = audio.context.createBuffer(1, count, rate);
      buffer.copyToChannel(copy, 0);
      const source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.context.destination);
      source.start();
      if (heard !== null) heard.push({ [what]: Array.from(copy), rate });
    };
    play(tick, tickCount, 'tick');
    play(chime, chimeCount, 'chime');
  },

  korbalind_page_describe__deps: ['$KorbalindPage'],
  korbalind_page_describe: function (text) {
    const canvas = KorbalindPage.element('korbalind');
    if (canvas !== null) canvas.setAttribute('aria-label', UTF8ToString(text));
  },

  korbalind_page_download__deps: ['$KorbalindPage'],
  korbalind_page_download: function (path) {
    if (typeof document === 'undefined') return;
    const name = UTF8ToString(path);
    if (name.endsWith('.csv')) {
      KorbalindPage.offered = name;  // linked by the next notice line
      return;
    }
    const link = KorbalindPage.link(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
  },

  korbalind_page_copy: function (text) {
    const copied = UTF8ToString(text);
    if (typeof navigator === 'undefined' || !navigator.clipboard) return;
    navigator.clipboard.writeText(copied).catch(function () {});
  },

  korbalind_page_on_hide: function (ended) {
    if (typeof window === 'undefined') return;
    window.addEventListener('pagehide', function () { {{{ makeDynCall('v', 'ended') }}}(); });
  },

  korbalind_page_notice__deps: ['$KorbalindPage'],
  korbalind_page_notice: function (text, left, top, milliseconds) {
    const line = KorbalindPage.element('notice');
    if (line === null) return;
    line.textContent = UTF8ToString(text);
    // A file offered, where the line names it, becomes the link to it.
    const offered = KorbalindPage.offered;
    KorbalindPage.offered = null;
    const named = offered === null ? -1 : line.textContent.indexOf(offered.substring(offered.lastIndexOf('/') + 1));
    if (named >= 0) {
      const words = line.textContent, link = KorbalindPage.link(offered);
      line.textContent = words.substring(0, named);
      line.append(link, words.substring(named + link.download.length));
    }
    line.style.left = left < 0 ? '' : left + 'px';
    line.style.top = left < 0 ? '' : top + 'px';
    line.hidden = false;
    clearTimeout(line.timer);
    // A line with a link stands long enough to be clicked.
    line.timer = setTimeout(function () { line.hidden = true; }, named >= 0 ? Math.max(milliseconds, 20000) : milliseconds);
  },

  korbalind_page_ended__deps: ['$KorbalindPage'],
  korbalind_page_ended: function (text) {
    for (const id of ['stage', 'keys', 'notice', 'recording']) {
      const element = KorbalindPage.element(id);
      if (element !== null) element.hidden = true;
    }
    const line = KorbalindPage.element('ended');
    if (line !== null) {
      line.textContent = UTF8ToString(text);
      line.hidden = false;
    }
  },

  korbalind_page_recording__deps: ['$KorbalindPage'],
  korbalind_page_recording: function (running) {
    const sign = KorbalindPage.element('recording');
    if (sign !== null) sign.hidden = !running;
  },

  korbalind_page_visible: function () {
    return typeof document === 'undefined' || document.visibilityState === 'visible' ? 1 : 0;
  },

  korbalind_page_prompt: function (question, proposed, answer, size) {
    if (typeof window === 'undefined') return 0;
    const text = window.prompt(UTF8ToString(question), UTF8ToString(proposed));
    if (text === null) return 0;
    stringToUTF8(text, answer, size);
    return 1;
  },

  korbalind_page_key_button: function (key, text, label, corner) {
    const row = typeof document === 'undefined' ? null : document.getElementById(corner ? 'controls' : 'keys');
    if (row === null) return;
    const button = document.createElement('button');
    button.dataset.key = UTF8ToString(key);
    button.textContent = UTF8ToString(text);
    // Its name says what it does, and holds the words on it (a key's name,
    // "Esc"), by which a user of speech input calls it.
    const name = UTF8ToString(label), shown = button.textContent;
    if (name !== '') button.setAttribute('aria-label', shown.length < 2 || name.includes(shown) ? name : `${shown}, ${name}`);
    row.insertBefore(button, document.getElementById(corner ? 'show-keys' : 'hide-keys'));
  },

  korbalind_page_key_pressed: function (key, pressed) {
    const button = typeof document === 'undefined' ? null
                   : document.querySelector(`button[data-key="${CSS.escape(UTF8ToString(key))}"]`);
    if (button !== null) button.setAttribute('aria-pressed', pressed ? 'true' : 'false');
  },

  // Only the buttons of `keys` (their DOM keys, one a line) stay in the row.
  korbalind_page_key_buttons_only: function (keys) {
    const row = typeof document === 'undefined' ? null : document.getElementById('keys');
    if (row === null) return;
    const kept = UTF8ToString(keys).split('\n');
    for (const button of row.querySelectorAll('button[data-key]')) button.hidden = !kept.includes(button.dataset.key);
  },

  korbalind_page_label: function (selector, text) {
    const element = typeof document === 'undefined' ? null : document.querySelector(UTF8ToString(selector));
    if (element !== null) element.setAttribute('aria-label', UTF8ToString(text));
  },

  korbalind_page_language: function (code) {
    if (typeof document !== 'undefined') document.documentElement.lang = UTF8ToString(code);
  },

  korbalind_page_languages: function (list, size) {
    if (typeof navigator === 'undefined') return;
    const languages = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
    stringToUTF8(languages.join(':'), list, size);
  },

  // The program's keys act on the picture: while a control of the page has
  // the focus (a field, a button, a link), its keys are the browser's (Tab
  // goes on, Enter and Space press it).  A button of the row of keys that
  // presses a key for the program says so (korbalindPressing).
  korbalind_page_typing: function () {
    if (typeof document === 'undefined' || window.korbalindPressing) return 0;
    const focused = document.activeElement;
    return focused !== null && ['INPUT', 'BUTTON', 'A', 'SELECT', 'TEXTAREA'].includes(focused.tagName) ? 1 : 0;
  },

  korbalind_page_text_page: function (text) {
    const page = typeof document === 'undefined' ? null : document.getElementById('text-page');
    if (page === null) return;
    // A line a block: one too long for the screen wraps under itself,
    // indented, and is never cut at the edge.
    page.replaceChildren();
    const lines = UTF8ToString(text).split('\n');
    if (lines[lines.length - 1] === '') lines.pop();
    for (const line of lines) {
      const row = document.createElement('div');
      row.textContent = line;
      page.appendChild(row);
    }
    page.hidden = lines.length === 0;
    page.scrollTop = 0;
  },

  korbalind_page_text: function (selector, text) {
    const element = typeof document === 'undefined' ? null : document.querySelector(UTF8ToString(selector));
    if (element === null) return;
    if (element.tagName === 'INPUT') element.placeholder = UTF8ToString(text);
    else element.textContent = UTF8ToString(text);
  },

  // The class: the page joins through the server it came from, keeping the
  // device's secret, and the code and name it joined with, in the browser's
  // storage so that a reload joins again by itself.
  $KorbalindClass: {
    code: '',
    key: '',  // the class's key from the QR code's address (#k=...), sent in the code's place
    device: '',
    joining: false,
    post: function (path, body) {
      return fetch(path, {method: 'POST', headers: {'Content-Type': 'application/json'}, body: JSON.stringify(body),
                          cache: 'no-store'});
    },
    // What a refusal is, for the page's words: the server's reason, or its
    // status where it gave none (a file it cannot write; no answer: 0).
    // What the class holds of this device, and whether the teacher has
    // released the model's times; the answer goes to the program.
    askHeld: function () {
      if (KorbalindClass.device === '') return;
      KorbalindClass.post('reports', {code: KorbalindClass.code, device: KorbalindClass.device}).then(function (answer) {
        return answer.text().then(function (text) {
          Module.ccall('korbalind_class_answer', null, ['number', 'number', 'string'], [-1, answer.status, text]);
        });
      }).catch(function () {});
    },
    // The browser's storage, or nothing where it keeps no site data (it
    // throws then): the page joins and observes all the same, and says
    // that a reload will lose its place.
    stored: function (key) {
      try { return localStorage.getItem(key); } catch (e) { KorbalindClass.unkept(); return null; }
    },
    store: function (key, value) {
      try {
        if (value === null) localStorage.removeItem(key);
        else localStorage.setItem(key, value);
      } catch (e) { KorbalindClass.unkept(); }
    },
    unkept: function () {
      const notice = document.getElementById('class-no-storage');
      if (notice !== null) notice.hidden = false;
    },
    reasonOf: function (status, body) {
      if (status === 0) return 'gone';
      if (status === 503) return 'file';
      return body && typeof body.reason === 'string' ? body.reason : 'request';
    },
  },

  korbalind_page_class_probe__deps: ['$KorbalindClass'],
  korbalind_page_class_probe: function () {
    if (typeof location === 'undefined' || !location.protocol.startsWith('http')) return;
    const place = new URLSearchParams(location.search).get('place');
    const form = document.getElementById('class-join');
    const button = document.getElementById('class-join-button');
    const message = document.getElementById('class-message');
    // The words for a refused join, by what it is.
    const say = function (reason, retry) {
      const ids = {code: 'class-wrong-code', full: 'class-full', locked: 'class-locked', removed: 'class-removed',
                   name: 'class-bad-name', worn: 'class-worn',
                   place: 'class-no-place', town: 'class-no-town', sun: 'class-no-sun',
                   busy: 'class-busy', file: 'class-no-file', gone: 'class-no-answer'};
      const text = document.getElementById(ids[reason] || 'class-bad-name').textContent;
      message.textContent = text.replace('%s', String(retry || 1));
    };
    // The class's key, from the QR code's address, or kept from it.
    const keyed = /(?:^#|&)k=([0-9a-f]{32})(?:&|$)/.exec(location.hash);
    // Joins held back (many at once from one address) go again when the
    // server says, a bounded number of times.
    let waits = 0;
    const kMostWaits = 40;
    const join = function (code, name) {
      // One join at a time: a double tap makes one student.
      if (KorbalindClass.joining) return;
      KorbalindClass.joining = true;
      button.disabled = true;
      const request = {code: code, name: name};
      if (KorbalindClass.key !== '') request.key = KorbalindClass.key;
      const town = document.getElementById('class-town').value.trim();
      if (!document.getElementById('class-town').hidden && town !== '') request.town = town;
      const device = KorbalindClass.stored('korbalind-device');
      if (device) request.device = device;
      if (place !== null && /^[0-9]+$/.test(place)) request.place = Number(place);
      KorbalindClass.post('join', request).then(function (answer) {
        return answer.json().catch(function () { return null; }).then(function (body) {
          return {status: answer.status, body: body};
        });
      }, function () { return {status: 0, body: null}; }).then(function (reply) {
        KorbalindClass.joining = false;
        button.disabled = false;
        if (reply.status !== 200 || reply.body === null) {
          const reason = KorbalindClass.reasonOf(reply.status, reply.body);
          // The class the page joined is over: a new one has another code.
          if (reason === 'code') {
            KorbalindClass.store('korbalind-join', null);
            // A key of another class (an old QR code): the code is asked.
            KorbalindClass.key = '';
            document.getElementById('class-code').hidden = false;
            document.getElementById('class-code').required = true;
          }
          form.hidden = false;
          say(reason, reply.body && reply.body.retry);
          if (reason === 'busy' && ++waits <= kMostWaits) {
            // Meanwhile a tap on "join" makes no second student.
            KorbalindClass.joining = true;
            button.disabled = true;
            setTimeout(function () {
              KorbalindClass.joining = false;
              join(code, name);
            }, 1000 * Math.max(1, Number(reply.body.retry) || 1));
          }
          return;
        }
        waits = 0;
        KorbalindClass.code = code;
        KorbalindClass.device = reply.body.device;
        KorbalindClass.store('korbalind-device', reply.body.device);
        KorbalindClass.store('korbalind-join', JSON.stringify({code: code, name: name, key: KorbalindClass.key}));
        form.hidden = true;
        message.textContent = '';
        document.getElementById('korbalind').focus();
        const sky = reply.body.sky;
        if (sky && typeof sky === 'object') {
          Module.ccall('korbalind_class_joined_sky', null,
                       ['number', 'string', 'string', 'string', 'number', 'number', 'number', 'number', 'string'],
                       [reply.body.place, reply.body.name, reply.body.device, String(sky.town), Number(sky.latitude),
                        Number(sky.longitude), Number(sky.date), Number(sky.drop) || 0, String(sky.planet || 'venus')]);
        } else {
          Module.ccall('korbalind_class_joined', null, ['number', 'number', 'string', 'string'],
                       [reply.body.place, reply.body.transit, reply.body.name, reply.body.device]);
        }
        // What the class holds of this device already: after a reload.
        KorbalindClass.askHeld();
      });
    };
    form.addEventListener('submit', function (event) {
      event.preventDefault();
      join(document.getElementById('class-code').value.trim(), document.getElementById('class-name').value);
    });
    // The form to join, once a class is there; a device that joined before
    // joins again at once, with the code and the name it gave.
    const offerToJoin = function () {
      let kept = null;
      try { kept = JSON.parse(KorbalindClass.stored('korbalind-join') || 'null'); } catch (e) { kept = null; }
      if (keyed !== null) KorbalindClass.key = keyed[1];
      else if (kept !== null && typeof kept.key === 'string') KorbalindClass.key = kept.key;
      // With the key, the code is not needed: only the name is asked.
      if (KorbalindClass.key !== '') {
        document.getElementById('class-code').hidden = true;
        document.getElementById('class-code').required = false;
      }
      // The page joins again by itself only for the class it joined: a QR
      // code of another class (a shared tablet, a new lesson) asks for the
      // name again, with the last one offered.
      const sameClass = keyed === null || (kept !== null && kept.key === keyed[1]);
      if (kept !== null && typeof kept.code === 'string' && typeof kept.name === 'string' && sameClass) {
        document.getElementById('class-code').value = kept.code;
        document.getElementById('class-name').value = kept.name;
        join(kept.code, kept.name);
        return;
      }
      if (kept !== null && typeof kept.name === 'string') document.getElementById('class-name').value = kept.name;
      form.hidden = false;
      document.getElementById(KorbalindClass.key !== '' ? 'class-name' : 'class-code').focus();
    };
    // A page served by a class server offers the form to join. A busy server
    // or a dropped connection is asked again, a bounded number of times; a
    // server that has no class (no /class) is not.
    const ask = function (triesLeft) {
      fetch('class', {cache: 'no-store'}).then(function (answer) {
        if (answer.status === 429 || answer.status >= 500) throw new Error('the class server is busy');
        return answer.ok ? answer.json() : null;
      }).then(function (offered) {
        if (offered !== null && offered.sky === true) document.getElementById('class-town').hidden = false;
        if (offered !== null && typeof offered.transit === 'number') offerToJoin();
      }, function () {
        if (triesLeft > 1) setTimeout(function () { ask(triesLeft - 1); }, 2000);
      });
    };
    ask(30);
  },

  korbalind_page_send_report__deps: ['$KorbalindClass'],
  korbalind_page_send_report: function (inLine, time) {
    const line = inLine ? 1 : 0;
    const answered = function (status, text) {
      Module.ccall('korbalind_class_answer', null, ['number', 'number', 'string'], [line, status, text]);
    };
    if (KorbalindClass.device === '') return;  // a place from the address alone: kept on the device
    KorbalindClass.post('report', {code: KorbalindClass.code, device: KorbalindClass.device, line: inLine ? 'in' : 'out',
                                   time: time})
      .then(function (answer) { return answer.text().then(function (text) { answered(answer.status, text); }); })
      .catch(function () { answered(0, ''); });
  },

  korbalind_page_send_contact__deps: ['$KorbalindClass'],
  korbalind_page_send_contact: function (contact, ut, instead) {
    const answered = function (status, text) {
      Module.ccall('korbalind_class_answer', null, ['number', 'number', 'string'], [contact, status, text]);
    };
    if (KorbalindClass.device === '') return;  // a place from the address alone: kept on the device
    const body = {code: KorbalindClass.code, device: KorbalindClass.device, contact: contact + 1, ut: ut};
    if (instead > 0) body.instead = instead;
    KorbalindClass.post('report', body)
      .then(function (answer) { return answer.text().then(function (text) { answered(answer.status, text); }); })
      .catch(function () { answered(0, ''); });
  },

  korbalind_page_ask_held__deps: ['$KorbalindClass'],
  korbalind_page_ask_held: function () { KorbalindClass.askHeld(); },

  // What the device keeps across a reload, under its key in the browser's
  // storage; nothing where the browser keeps nothing.
  korbalind_page_keep__deps: ['$KorbalindClass'],
  korbalind_page_keep: function (key, text) {
    KorbalindClass.store(UTF8ToString(key), UTF8ToString(text));
  },

  korbalind_page_kept__deps: ['$KorbalindClass'],
  korbalind_page_kept: function (key, text, size) {
    let kept = null;
    kept = KorbalindClass.stored(UTF8ToString(key));
    stringToUTF8(kept === null ? '' : kept, text, size);
  },

  korbalind_page_class_panel: function (text, state, fileName, fileText) {
    const panel = typeof document === 'undefined' ? null : document.getElementById('class-panel');
    if (panel === null) return;
    panel.hidden = false;
    // The page lays itself out for a device that observes (on a phone on
    // its side, the panel beside the picture).
    document.body.classList.add('observing');
    document.getElementById('class-contacts').textContent = UTF8ToString(text);
    const line = document.getElementById('class-state');
    line.textContent = UTF8ToString(state);
    line.hidden = line.textContent === '';
    const link = document.getElementById('class-file');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([UTF8ToString(fileText)], {type: 'text/tab-separated-values'}));
    link.download = UTF8ToString(fileName);
  },
});
