// The page on a touch screen, and the state line beside the speed controls.
// On a device with touch (or with ?touch in the address) a strip of keys
// stands beside the picture, never over it: each key acts as the PC key it
// names. A screen that waits for typed text brings up the device's own
// keyboard, whose text arrives as input events (a phone's keydown says only
// "229"), each character delivered as the key it is. On the picture a tap
// acts as a click and a pinch zooms as PgUp and PgDn. Run before the module,
// after web_page.js.
(function () {
  'use strict';

  const page = Module.corvalenPage;
  const state = window.corvalen;
  const statusLabel = document.getElementById('status');
  const strip = document.getElementById('keys');
  const typing = document.getElementById('typing');
  const screen = document.getElementById('screen');

  state.status = '';
  state.touch = false;
  page.status = line => {
    state.status = line;
    if (statusLabel && statusLabel.textContent !== line) statusLabel.textContent = line;
  };

  const touch = navigator.maxTouchPoints > 0 || new URLSearchParams(window.location.search).has('touch');

  // The strip: a label a key and the name the browser gives that key, which
  // the program maps as it maps a keydown's.
  const StripKeys = [
    ['Esc', 'Escape'], ['Tab', 'Tab'], ['Ins', 'Insert'], ['Del', 'Delete'], ['Bksp', 'Backspace', 'Backspace'],
    ['Home', 'Home'], ['\u2191', 'ArrowUp', 'Up'], ['End', 'End'], ['PgUp', 'PageUp'], ['Enter', 'Enter'],
    ['\u2190', 'ArrowLeft', 'Left'], ['\u2193', 'ArrowDown', 'Down'], ['\u2192', 'ArrowRight', 'Right'],
    ['PgDn', 'PageDown'], ['\u2328', null, 'Keyboard'],
    ['Space', ' ', 'Space'], ['*', '*'], ['Y', 'Y'], ['N', 'N'],
  ];

  // The device's keyboard types into the hidden text area: what it holds is
  // a blank for Backspace to delete, put back after every change.
  const Sentinel = ' ';
  let composing = false;
  function resetTyping() {
    typing.value = Sentinel;
    typing.setSelectionRange(Sentinel.length, Sentinel.length);
  }
  function typeText(text) {
    for (const ch of text) page.key(ch === '\n' ? 'Enter' : ch);
  }
  function showKeyboard(on) {
    if (!typing) return;
    if (on) {
      resetTyping();
      typing.focus({ preventScroll: true });
    } else if (document.activeElement === typing) {
      typing.blur();
    }
  }

  if (touch && strip && typing) {
    state.touch = true;
    document.body.classList.add('touch');
    strip.hidden = false;
    // (The build's script tools read no destructuring.)
    for (const entry of StripKeys) {
      const label = entry[0], key = entry[1], name = entry[2];
      const button = document.createElement('button');
      button.type = 'button';
      button.tabIndex = -1;
      button.textContent = label;
      button.setAttribute('aria-label', name || label);
      if (label === 'Space') button.className = 'wide';
      // On the press, not the click: no delay, and the focus (the device's
      // keyboard with it) stays where it is.
      button.addEventListener('pointerdown', event => {
        event.preventDefault();
        if (key) page.key(key);
        else showKeyboard(document.activeElement !== typing);
      });
      strip.appendChild(button);
    }

    typing.addEventListener('compositionstart', () => { composing = true; });
    typing.addEventListener('compositionend', event => {
      composing = false;
      typeText(event.data || '');
      resetTyping();
    });
    typing.addEventListener('input', event => {
      if (composing || event.isComposing) return;
      if (event.inputType === 'deleteContentBackward') page.key('Backspace');
      else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') page.key('Enter');
      else if (event.data) typeText(event.data);
      resetTyping();
    });
  }

  // Where a screen waits for typed text the keyboard comes up (a browser
  // shows it only within a while of the user's last tap, which the tap that
  // opened the field is); once none waits it goes, leaving the strip in
  // view. A moment's grace, so that a field left for the next does not
  // flicker it away.
  let wanted = false, hideTimer = 0;
  page.typingWanted = on => {
    wanted = on;
    state.typingWanted = on;
    if (!state.touch) return;
    clearTimeout(hideTimer);
    if (on) showKeyboard(true);
    else hideTimer = setTimeout(() => { if (!wanted) showKeyboard(false); }, 300);
  };

  // Touches on the picture: a tap is a click where it lifted; two fingers
  // are a pinch, and no tap: fingers 1.6 times as far apart a PgUp (the view
  // twice as close), as much closer a PgDn. Mouse and pen stay with
  // web_page.js.
  const fingers = new Map();
  let pinchDistance = 0, pinched = false;
  const TapSlop = 12, PinchStep = 1.6;
  function spread() {
    const two = Array.from(fingers.values());
    return Math.hypot(two[0].x - two[1].x, two[0].y - two[1].y);
  }
  if (screen) {
    screen.addEventListener('pointerdown', event => {
      if (event.pointerType !== 'touch') return;
      event.preventDefault();
      fingers.set(event.pointerId, { x: event.clientX, y: event.clientY, startX: event.clientX, startY: event.clientY });
      if (fingers.size === 1) pinched = false;
      if (fingers.size === 2) pinchDistance = spread();
    });
    screen.addEventListener('pointermove', event => {
      const finger = fingers.get(event.pointerId);
      if (!finger) return;
      finger.x = event.clientX;
      finger.y = event.clientY;
      if (fingers.size !== 2 || pinchDistance <= 0) return;
      const now = spread();
      if (!state.graphics) return;
      if (now >= pinchDistance * PinchStep) {
        page.key('PageUp');
        pinchDistance = now;
        pinched = true;
      } else if (now * PinchStep <= pinchDistance) {
        page.key('PageDown');
        pinchDistance = now;
        pinched = true;
      }
    });
    const lifted = event => {
      const finger = fingers.get(event.pointerId);
      if (!finger) return;
      const single = fingers.size === 1 && !pinched;
      fingers.delete(event.pointerId);
      if (fingers.size < 2) pinchDistance = 0;
      if (pinchDistance === 0 && fingers.size === 1) pinched = true;
      if (event.type !== 'pointerup' || !single) return;
      if (Math.hypot(event.clientX - finger.startX, event.clientY - finger.startY) > TapSlop) return;
      page.tap(event.clientX, event.clientY);
      // The tap that opens a field is the gesture the keyboard needs; one on
      // a field already waiting brings it back.
      if (wanted) showKeyboard(true);
    };
    screen.addEventListener('pointerup', lifted);
    screen.addEventListener('pointercancel', lifted);
  }

  const shutdown = page.shutdown;
  page.shutdown = function (text) {
    shutdown.call(page, text);
    if (strip) strip.hidden = true;
    showKeyboard(false);
  };
})();
