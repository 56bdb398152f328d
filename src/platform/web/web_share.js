// The page's address and its journal controls, run before the module.
// The address's fragment holds the catalogue ("#c1." and the body file,
// compressed with deflate-raw, in base64url), brought up to date after every
// load, edit and save, so that copying the address shares the set-up; an
// address that holds one opens with it. "Replay" plays a journal file back,
// "Record" records one and downloads it when stopped. Both start the program
// afresh, since a journal begins where the program begins: the page is
// loaded again with what it is to do kept in the tab's session storage.
(function () {
  'use strict';

  const Prefix = 'c1.';
  const OfferedName = 'LINK.CVN';  // web_backend.cpp reads it under this name
  const JournalPath = '/corvalen.journal', ReplayPath = '/replay.journal';
  const PendingKey = 'corvalen:journal';

  // What the tests read.
  const state = { offered: false, linkBroken: false, shared: 0, recording: false, replaying: false, downloads: [] };
  window.corvalenShare = state;

  function toBase64Url(bytes) {
    return btoa(Module.corvalenPage.bytesToLatin1(bytes)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64Url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('not base64url');
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, c => c.charCodeAt(0));
  }

  async function through(bytes, transform) {
    const stream = new Blob([bytes]).stream().pipeThrough(transform);
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // What the page was loaded again for, once.
  let pending = null;
  try {
    pending = JSON.parse(sessionStorage.getItem(PendingKey) || 'null');
    sessionStorage.removeItem(PendingKey);
  } catch (e) {
    pending = null;
  }
  Module.arguments = Module.arguments || [];
  if (pending && pending.mode === 'replay' && typeof pending.text === 'string') {
    state.replaying = true;
    // The journal holds the catalogue: a file the address names is not read.
    Module.arguments = ['--replay', ReplayPath];
  } else if (pending && pending.mode === 'record') {
    state.recording = true;
    Module.arguments.push('--record', JournalPath);
  }

  // "#c1.…" is this version's catalogue; "#c2.…" and on are later ones, which
  // this page cannot read and reports as it reports a broken file.
  const hash = location.hash.slice(1);
  const versioned = /^c\d+\./.test(hash);

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    if (state.replaying) FS.writeFile(ReplayPath, pending.text);
    if (!versioned || state.replaying) return;
    addRunDependency('corvalen-address');
    (async () => {
      if (!hash.startsWith(Prefix)) throw new Error('a later version');
      return through(fromBase64Url(hash.slice(Prefix.length)), new DecompressionStream('deflate-raw'));
    })().then(bytes => {
      FS.writeFile(OfferedName, bytes);
    }, () => {
      // A file that is broken at its second line: the program says so, with
      // the start of the address as its name, and opens with the default.
      state.linkBroken = true;
      FS.writeFile(OfferedName, '#' + hash.slice(0, 40) + '\r\nnot-a-catalogue\r\n');
    }).finally(() => {
      state.offered = true;
      removeRunDependency('corvalen-address');
    });
  });

  // One address at a time, in the order the catalogues came.
  let updating = Promise.resolve();

  Module.corvalenShare = {
    offered() {
      return state.offered && !state.replaying;
    },

    catalogue(path) {
      const bytes = Module.corvalenPage.readFile(path);
      if (!bytes) return;
      updating = updating.then(() => through(bytes, new CompressionStream('deflate-raw'))).then(packed => {
        history.replaceState(history.state, '', '#' + Prefix + toBase64Url(packed));
        ++state.shared;
      }, () => {});
    },

    journalStopped() {
      state.recording = false;
      showRecording();
      const journal = Module.corvalenPage.readFile(JournalPath);
      if (!journal) return;  // nothing was recorded (the journal could not be written)
      Module.corvalenPage.offerDownload(journal, 'corvalen.journal');
      state.downloads.push('corvalen.journal');
    },
  };

  function startAfresh(what) {
    try {
      sessionStorage.setItem(PendingKey, JSON.stringify(what));
    } catch (e) {
      return;  // a journal larger than the tab's storage: the page stays as it is
    }
    location.reload();
  }

  const recordButton = document.getElementById('record');
  function showRecording() {
    if (!recordButton) return;
    recordButton.textContent = state.recording ? 'Stop' : 'Record';
    recordButton.title = state.recording ? 'Stop recording and download the journal' : 'Record a journal from a fresh start';
  }

  const control = Module.corvalenPage.control;
  const journalPicker = document.getElementById('journal-picker');
  control('replay', () => {
    if (!journalPicker) return;
    journalPicker.value = '';
    journalPicker.click();
  });
  if (journalPicker) {
    journalPicker.addEventListener('change', async () => {
      const file = journalPicker.files && journalPicker.files[0];
      if (file) startAfresh({ mode: 'replay', text: await file.text() });
    });
  }
  control('record', () => {
    if (!state.recording) startAfresh({ mode: 'record' });
    // A program that has ended reads no more events: its journal is whole.
    else if (window.corvalen && window.corvalen.ended) Module.corvalenShare.journalStopped();
    else Module.corvalenPage.queueEvent({ type: 5 });
  });
  showRecording();
})();
