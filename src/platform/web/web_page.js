// The page's side of the web backend, run before the module: the canvas, the
// keyboard queue, the tone, the speed controls and the user's files. The
// program calls in through Module.corvalenPage; tests read window.corvalen.
(function () {
  'use strict';

  const StoragePrefix = 'corvalen:file:';
  const events = [];
  let wakeWaiter = null;

  const screen = document.getElementById('screen');
  const frame = document.getElementById('frame');
  const speedLabel = document.getElementById('speed');
  const closing = document.getElementById('closing');
  const picker = document.getElementById('picker');
  // The picture at the adapter's own size, drawn by the same renderer as the
  // PNG writer; the screen canvas shows it scaled.
  const picture = document.createElement('canvas');
  const pictureContext = picture.getContext('2d');
  const widened = document.createElement('canvas');
  let pictureImage = null;

  // What the tests read: the picture as presented, the page's text and
  // counts of what happened.
  const state = {
    presents: 0,
    graphics: false,
    text: '',
    polls: 0,
    speed: 60,
    firstPresentMs: -1,
    ended: false,
    saved: [],
    pickers: 0,
    tones: 0,
    silentTones: 0,
    pickersRefused: 0,
    errors: [],
    picture() {
      const image = pictureContext.getImageData(0, 0, picture.width, picture.height);
      const rgb = new Uint8Array(picture.width * picture.height * 3);
      for (let i = 0, j = 0; i < image.data.length; i += 4) {
        rgb[j++] = image.data[i];
        rgb[j++] = image.data[i + 1];
        rgb[j++] = image.data[i + 2];
      }
      return { width: picture.width, height: picture.height, rgb: btoa(bytesToLatin1(rgb)) };
    },
  };
  window.corvalen = state;

  // The weights with which the source lines (columns or rows) cover each of
  // `to` screen lines: each screen line takes the share of every source line
  // that falls in its span.
  function coverage(from, to) {
    const scale = from / to, spans = [];
    for (let i = 0; i < to; ++i) {
      const a = i * scale, b = (i + 1) * scale, span = [];
      for (let k = Math.floor(a); k < Math.min(from, Math.ceil(b)); ++k)
        span.push(k, (Math.min(b, k + 1) - Math.max(a, k)) / scale);
      spans.push(span);
    }
    return spans;
  }

  // The picture averaged over each screen dot's area: below the picture's own
  // size every source line still adds its share, so a one-dot stroke is seen
  // as a fainter line, never dropped.
  function areaScaled(width, height) {
    const source = pictureContext.getImageData(0, 0, picture.width, picture.height).data;
    const w = picture.width, h = picture.height;
    const across = coverage(w, width), down = coverage(h, height);
    const rows = new Float32Array(width * h * 3);
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < width; ++x) {
        const span = across[x];
        let r = 0, g = 0, b = 0;
        for (let i = 0; i < span.length; i += 2) {
          const at = (y * w + span[i]) * 4, weight = span[i + 1];
          r += source[at] * weight;
          g += source[at + 1] * weight;
          b += source[at + 2] * weight;
        }
        const to = (y * width + x) * 3;
        rows[to] = r;
        rows[to + 1] = g;
        rows[to + 2] = b;
      }
    const out = new ImageData(width, height);
    for (let y = 0; y < height; ++y) {
      const span = down[y];
      for (let x = 0; x < width; ++x) {
        let r = 0, g = 0, b = 0;
        for (let i = 0; i < span.length; i += 2) {
          const at = (span[i] * width + x) * 3, weight = span[i + 1];
          r += rows[at] * weight;
          g += rows[at + 1] * weight;
          b += rows[at + 2] * weight;
        }
        const to = (y * width + x) * 4;
        out.data[to] = r;
        out.data[to + 1] = g;
        out.data[to + 2] = b;
        out.data[to + 3] = 255;
      }
    }
    return out;
  }

  // Scales the picture onto the screen canvas at the device's pixels, in 4:3.
  // At or above the picture's size: whole-number widening with the nearest
  // dot, then a smooth scale for the fraction left, so that no column of a
  // glyph is dropped as a nearest-dot scale by a fraction would drop it.
  // Below it, an average over each dot's area.
  //
  // Given a rectangle of the picture (x, y, w, h), only the screen dots over
  // it (and one picture dot around it, which the smooth scale reads) are
  // drawn again, as a full draw would draw them: a step of the simulation
  // changes a few dots, and scaling the whole picture would cost a frame's
  // worth of CPU for them.
  function drawScreen(region) {
    if (!picture.width) return;
    const box = frame.getBoundingClientRect();
    let cssWidth = Math.max(1, box.width), cssHeight = Math.max(1, box.height);
    if (cssWidth * 3 > cssHeight * 4) cssWidth = cssHeight * 4 / 3;
    else cssHeight = cssWidth * 3 / 4;
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(cssWidth * ratio)), height = Math.max(1, Math.round(cssHeight * ratio));
    // Setting a style, even to the value it has, makes the browser lay the
    // page out again at the next frame: a cost on every step of a simulation.
    const styleWidth = width / ratio + 'px', styleHeight = height / ratio + 'px';
    if (screen.style.width !== styleWidth) screen.style.width = styleWidth;
    if (screen.style.height !== styleHeight) screen.style.height = styleHeight;
    const sameSize = screen.width === width && screen.height === height && drawnFrom.width === picture.width &&
      drawnFrom.height === picture.height;
    if (!sameSize) region = null;
    drawnFrom.width = picture.width;
    drawnFrom.height = picture.height;
    if (screen.width !== width) screen.width = width;
    if (screen.height !== height) screen.height = height;
    const context = screen.getContext('2d');
    if (width < picture.width || height < picture.height) {
      context.putImageData(areaScaled(width, height), 0, 0);
      return;
    }
    const across = Math.floor(width / picture.width), down = Math.floor(height / picture.height);
    let source = picture;
    if (across > 1 || down > 1) {
      if (widened.width !== picture.width * across || widened.height !== picture.height * down) {
        widened.width = picture.width * across;
        widened.height = picture.height * down;
        region = null;
      }
      const wide = widened.getContext('2d');
      wide.imageSmoothingEnabled = false;
      clipTo(wide, region, across, down, 0);
      wide.drawImage(picture, 0, 0, widened.width, widened.height);
      wide.restore();
      source = widened;
    }
    const exact = source.width === width && source.height === height;
    context.imageSmoothingEnabled = !exact;
    context.imageSmoothingQuality = 'low';
    clipTo(context, region, width / picture.width, height / picture.height, 1);
    context.drawImage(source, 0, 0, width, height);
    context.restore();
  }
  // Saves the context's state and clips it to the screen dots over a region
  // of the picture (none: the whole), `margin` picture dots around it: a draw
  // under the clip draws those dots as the whole draw does.
  function clipTo(context, region, scaleX, scaleY, margin) {
    context.save();
    if (!region) return;
    const left = Math.max(0, Math.floor((region.x - margin) * scaleX));
    const top = Math.max(0, Math.floor((region.y - margin) * scaleY));
    const right = Math.ceil((region.x + region.w + margin) * scaleX);
    const bottom = Math.ceil((region.y + region.h + margin) * scaleY);
    context.beginPath();
    context.rect(left, top, right - left, bottom - top);
    context.clip();
  }
  // The picture size the screen was last drawn from, and the part of the
  // picture changed since the screen was drawn: kept in one object, and
  // drawn by one callback, so that a frame allocates nothing.
  const drawnFrom = { width: 0, height: 0 };
  let drawPending = false;
  const changedSinceDraw = { x: 0, y: 0, w: 0, h: 0 };
  function drawChanged() {
    drawPending = false;
    drawScreen(changedSinceDraw);
  }
  window.addEventListener('resize', () => drawScreen(null));

  // Where the module keeps the count of queued events (see watchEvents).
  let waitingPointer = 0;
  function queue(event) {
    events.push(event);
    if (waitingPointer) HEAP32[waitingPointer >> 2] = events.length;
    wake();
  }

  function wake() {
    if (wakeWaiter) {
      const resolve = wakeWaiter;
      wakeWaiter = null;
      resolve();
    }
  }

  // The tone: a square wave through Web Audio, which a browser lets start only
  // after the user's first gesture; until then the beeps are silent.
  let audio = null, oscillator = null, gain = null;
  function startAudio() {
    try {
      if (!audio) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio = new Context();
      }
      if (audio.state === 'suspended') audio.resume();
    } catch (e) {
      audio = null;
    }
  }
  const RampSeconds = 0.002, Level = 0.15;

  function modifierFlags(event) {
    return (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.shiftKey ? 4 : 0) | (event.metaKey ? 8 : 0) |
      (event.getModifierState && event.getModifierState('AltGraph') ? 16 : 0);
  }

  window.addEventListener('keydown', event => {
    startAudio();
    // 229: a phone's own keyboard, whose text comes as input (web_touch.js).
    if (state.ended || event.isComposing || event.keyCode === 229) return;
    // The desktop's shortcuts stay the desktop's; every other key is the
    // program's (Tab, Backspace and F1 must not move focus or go back).
    if (!event.metaKey) event.preventDefault();
    queue({ type: 1, key: event.key, modifiers: modifierFlags(event) });
  }, true);
  window.addEventListener('pointerdown', startAudio, true);

  // The pointer on the picture: where, in 65536ths of the canvas's width and
  // height (the canvas is the 4:3 picture itself). A move waiting in the
  // queue is replaced by the next, so a sweep of the pointer is one event.
  function queuePointer(event, kind, button) {
    const box = screen.getBoundingClientRect();
    if (state.ended || box.width <= 0 || box.height <= 0) return;
    const x = Math.floor((event.clientX - box.left) / box.width * 65536);
    const y = Math.floor((event.clientY - box.top) / box.height * 65536);
    const pointer = { type: 4, kind: kind, button: button, x: x, y: y };
    const last = events[events.length - 1];
    if (kind === 0 && last && last.type === 4 && last.kind === 0) {
      events[events.length - 1] = pointer;
      return;
    }
    queue(pointer);
  }
  // A finger is web_touch.js's: a tap, or a pinch.
  screen.addEventListener('pointermove', event => {
    if (event.pointerType !== 'touch') queuePointer(event, 0, 0);
  });
  screen.addEventListener('pointerdown', event => {
    if (event.pointerType === 'touch') return;
    event.preventDefault();
    queuePointer(event, 1, event.button);
  });
  // The right button is the program's ("press mouse button" to leave a field).
  screen.addEventListener('contextmenu', event => event.preventDefault());
  screen.addEventListener('wheel', event => {
    event.preventDefault();
    if (event.deltaY) queuePointer(event, event.deltaY < 0 ? 2 : 3, 0);
  }, { passive: false });

  // A button of the page's bar, doing `act` when clicked.
  function control(id, act) {
    const button = document.getElementById(id);
    if (!button) return;
    // The buttons never take the focus, so Enter and Space stay the program's.
    button.addEventListener('mousedown', event => event.preventDefault());
    button.addEventListener('click', act);
  }
  function speedControl(id, type) {
    control(id, () => {
      startAudio();
      queue({ type: type });
    });
  }
  speedControl('slower', 2);
  speedControl('faster', 3);

  function storedFiles() {
    const files = [];
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (key && key.startsWith(StoragePrefix)) files.push(key.slice(StoragePrefix.length));
      }
    } catch (e) {
      // Storage refused (a privacy setting): files then last only the visit.
    }
    return files;
  }

  function bytesToLatin1(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return text;
  }

  function latin1ToBytes(text) {
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
    return bytes;
  }

  // A file written is kept for the next visit. Where the storage cannot take
  // it (full, or refused by a privacy setting) the download still has it, but
  // an older copy kept under the name would come back after a reload in its
  // place: it is removed, and the page says that the file is not kept.
  const fileNotice = document.getElementById('notice');
  function keepInStorage(name, bytes) {
    let problem = '';
    try {
      localStorage.setItem(StoragePrefix + name, bytesToLatin1(bytes));
    } catch (e) {
      problem = e && e.name === 'QuotaExceededError' ? ': its storage for this page is full.' :
        ', which keeps no files for this page.';
      try {
        localStorage.removeItem(StoragePrefix + name);
      } catch (e2) {
        // Refused as well: nothing was kept under the name either.
      }
    }
    if (fileNotice) {
      fileNotice.textContent = problem ? name + ' was downloaded but not kept in the browser' + problem : '';
      fileNotice.hidden = !problem;
    }
  }

  function fileExists(name) {
    try {
      return FS.isFile(FS.stat(name).mode);
    } catch (e) {
      return false;
    }
  }

  Module.corvalenPage = {
    // For the touch controls (web_touch.js): a key by the name a keydown
    // gives it, and a tap at a point of the page, as a left click.
    key(name) {
      startAudio();
      if (!state.ended) queue({ type: 1, key: name, modifiers: 0 });
    },
    tap(clientX, clientY) {
      startAudio();
      queuePointer({ clientX, clientY }, 1, 0);
    },

    // The picture at `pointer` in the module's memory, of which the rectangle
    // x, y, w, h changed since the last call.
    show(pointer, width, height, x, y, w, h, graphics, text) {
      if (picture.width !== width) picture.width = width;
      if (picture.height !== height) picture.height = height;
      // A view of the module's memory, made again only when the picture moved
      // or the memory grew (which leaves the old view empty).
      if (!pictureImage || pictureImage.data.buffer !== HEAPU8.buffer || pictureImage.data.byteOffset !== pointer ||
          pictureImage.width !== width || pictureImage.height !== height)
        pictureImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4), width, height);
      if (w > 0 && h > 0) {
        pictureContext.putImageData(pictureImage, 0, 0, x, y, w, h);
        const changed = changedSinceDraw;
        if (drawPending) {
          const right = Math.max(changed.x + changed.w, x + w), bottom = Math.max(changed.y + changed.h, y + h);
          changed.x = Math.min(changed.x, x);
          changed.y = Math.min(changed.y, y);
          changed.w = right - changed.x;
          changed.h = bottom - changed.y;
        } else {
          changed.x = x, changed.y = y, changed.w = w, changed.h = h;
          // The screen follows at the browser's next frame: a program presenting
          // faster than the display shows is not held up by scaling every picture.
          drawPending = true;
          requestAnimationFrame(drawChanged);
        }
      }
      state.graphics = graphics;
      if (!graphics) state.text = text;
      if (state.firstPresentMs < 0) state.firstPresentMs = performance.now();
      ++state.presents;
    },

    watchEvents(pointer) {
      waitingPointer = pointer;
      HEAP32[pointer >> 2] = events.length;
    },

    takeEvent(keyPointer, capacity) {
      const event = events.shift();
      HEAP32[waitingPointer >> 2] = events.length;
      if (!event) return 0;
      if (event.type === 4) {
        HEAP32[keyPointer >> 2] = event.x;
        HEAP32[(keyPointer >> 2) + 1] = event.y;
        return 4 | (event.kind << 8) | (event.button << 12);
      }
      if (event.type !== 1) return event.type;
      stringToUTF8(event.key, keyPointer, capacity);
      return 1 | (event.modifiers << 8);
    },

    waitForEvent(ms) {
      if (events.length) return Promise.resolve();
      return new Promise(resolve => {
        const timer = setTimeout(() => {
          wakeWaiter = null;
          resolve();
        }, ms);
        wakeWaiter = () => {
          clearTimeout(timer);
          resolve();
        };
      });
    },

    // A turn for the browser without the clamped delay of a timer.
    yieldToBrowser() {
      return new Promise(resolve => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
      });
    },

    startTone(frequencyHz) {
      if (!audio || audio.state !== 'running') {
        ++state.silentTones;
        return;
      }
      ++state.tones;
      this.stopTone();
      const now = audio.currentTime;
      oscillator = audio.createOscillator();
      gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = Math.min(frequencyHz, audio.sampleRate / 2);
      gain.gain.setValueAtTime(0, now);
      gain.gain.linearRampToValueAtTime(Level, now + RampSeconds);
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start(now);
    },

    stopTone() {
      if (!oscillator) return;
      const now = audio.currentTime;
      gain.gain.cancelScheduledValues(now);
      gain.gain.setValueAtTime(gain.gain.value, now);
      gain.gain.linearRampToValueAtTime(0, now + RampSeconds);
      oscillator.stop(now + RampSeconds);
      oscillator = null;
      gain = null;
    },

    speed(iterationsPerSecond, polls, title) {
      state.speed = iterationsPerSecond;
      state.polls = polls;
      if (document.title !== title) document.title = title;
      if (speedLabel) speedLabel.textContent = iterationsPerSecond > 0 ? iterationsPerSecond + ' steps/s' : 'unlimited';
    },

    // A file the program is about to read: one kept in the page (shipped,
    // stored or picked before) is there already; for any other name the user
    // picks one. A picker that is dismissed leaves the name missing, and the
    // program reports it as it would a missing file.
    async fetchFile(name) {
      if (fileExists(name) || !picker) return;
      // Without a fresh gesture the browser would not show the picker, and
      // no answer would ever come.
      if (navigator.userActivation && !navigator.userActivation.isActive) {
        ++state.pickersRefused;
        return;
      }
      const file = await new Promise(resolve => {
        const done = () => {
          picker.removeEventListener('change', chosen);
          picker.removeEventListener('cancel', dismissed);
        };
        const chosen = () => {
          done();
          resolve(picker.files && picker.files[0] ? picker.files[0] : null);
        };
        const dismissed = () => {
          done();
          resolve(null);
        };
        picker.addEventListener('change', chosen);
        picker.addEventListener('cancel', dismissed);
        picker.value = '';
        ++state.pickers;
        picker.click();
      });
      if (!file) return;
      try {
        FS.writeFile(name, new Uint8Array(await file.arrayBuffer()));
      } catch (e) {
        // Unreadable: the name stays missing.
      }
    },

    // A file the program wrote: kept in the browser's storage for the next
    // visit and offered as a download, byte for byte.
    fileWritten(name) {
      const bytes = this.readFile(name);
      if (!bytes) return;
      keepInStorage(name, bytes);
      this.offerDownload(bytes, name);
      state.saved.push(name);
    },

    // The bytes of a file in the program's file system; null where it has
    // none of that name (the address's and the journal's too, web_share.js).
    readFile(name) {
      try {
        return FS.readFile(name);
      } catch (e) {
        return null;
      }
    },

    // The bytes as a download of that name (the journal's too, web_share.js).
    offerDownload(bytes, name) {
      const link = document.createElement('a');
      const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
    },

    shutdown(text) {
      state.ended = true;
      // The speed has nothing left to change.
      const bar = document.getElementById('bar');
      if (bar) bar.hidden = true;
      if (closing) {
        closing.textContent = text;
        closing.hidden = false;
      }
    },
  };

  // For the page's other controls (web_share.js): an event for the program,
  // a button of the bar, and bytes as a text of one character each.
  Module.corvalenPage.queueEvent = queue;
  Module.corvalenPage.control = control;
  Module.corvalenPage.bytesToLatin1 = bytesToLatin1;

  // The stored files come into the program's directory before it starts, over
  // the shipped ones of the same name: once the runtime is up, as the shipped
  // ones are written by a preRun that runs after any of ours, and fails on a
  // file that is there already.
  const initialised = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    if (initialised) initialised();
    for (const name of storedFiles()) {
      try {
        FS.writeFile(name, latin1ToBytes(localStorage.getItem(StoragePrefix + name) || ''));
      } catch (e) {
        // A name the file system refuses is skipped.
      }
    }
  };
  Module.printErr = text => state.errors.push(text);
})();
