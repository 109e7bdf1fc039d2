// The page around the game: canvas, input, audio, storage and frame pacing. The engine runs in shmup.js
// (WebAssembly); this script calls its entry points (src/web/WebMain.cpp) and answers its calls
// (Module.shmupPage).
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const testMode = params.get("test") === "1";
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false, willReadFrequently: testMode });
  const status = document.getElementById("status");

  // Keys go to the engine by its key names (platform/runtime/Input.h); the input map's `key:` sources read
  // them. Game controllers, the mouse and the one touch go to the input map itself (docs/input.md).
  const KEYBOARD = {
    ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right", Space: "space", Enter: "return",
    NumpadEnter: "return", Escape: "escape", Tab: "tab", Backspace: "backspace", ShiftLeft: "left shift",
    ShiftRight: "right shift", ControlLeft: "left ctrl", ControlRight: "right ctrl",
  };
  const TAP_KEY = "space"; // a short tap that hardly moved also presses this key for one frame (fire)
  // The browser's standard gamepad buttons as the map's controller buttons (InputBindings.h: south, east,
  // west, north, back, guide, start, left stick, right stick, left shoulder, right shoulder, d-pad up, down,
  // left, right). Buttons 6 and 7 are the triggers: the map's axes 4 and 5.
  const GAMEPAD_BUTTONS = { 0: 0, 1: 1, 2: 2, 3: 3, 4: 9, 5: 10, 8: 4, 9: 6, 10: 7, 11: 8, 12: 11, 13: 12, 14: 13,
                            15: 14, 16: 5 };
  const GAMEPAD_TRIGGERS = { 6: 4, 7: 5 };
  const GAMEPAD_AXES = 4; // left x, left y, right x, right y: the same order and signs as the map's
  const TAP_DISTANCE = 12; // CSS pixels a touch may move and still count as a tap

  function keyName(code) {
    if (KEYBOARD[code]) return KEYBOARD[code];
    let m = /^Key([A-Z])$/.exec(code) || /^Digit([0-9])$/.exec(code) || /^(F(?:[1-9]|1[0-2]))$/.exec(code);
    return m ? m[1].toLowerCase() : null;
  }

  function setStatus(text) { status.textContent = text; }

  // --- audio: contexts start suspended until the first touch or key -----------------------------------
  const audioDevices = new Map();
  let nextAudio = 1;
  function resumeAudio() {
    for (const d of audioDevices.values()) {
      if (d.context.state !== "running") d.context.resume();
    }
    if (audioDevices.size) setStatus("");
  }

  // --- what the engine calls ----------------------------------------------------------------------------
  const page = {
    evaluate(script) {
      (0, eval)(script); // in the page's global scope, as a hosting page would
    },
    load(key) {
      try { return localStorage.getItem("shmup:" + key); } catch (e) { return null; }
    },
    store(key, text) {
      try { localStorage.setItem("shmup:" + key, text); } catch (e) { console.warn("storage:", e.message); }
    },
    openAudio(sampleRate, channels, frames, pull) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return 0;
      let context;
      try { context = new Context({ sampleRate }); } catch (e) { context = new Context(); }
      const node = context.createScriptProcessor(frames, 0, channels);
      const bytes = frames * channels * 4;
      const buffer = Module._malloc(bytes);
      node.onaudioprocess = (event) => {
        pull(buffer, bytes);
        const samples = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + frames * channels);
        for (let c = 0; c < channels; c++) {
          const out = event.outputBuffer.getChannelData(c);
          for (let i = 0; i < frames; i++) out[i] = samples[i * channels + c];
        }
      };
      node.connect(context.destination);
      const id = nextAudio++;
      audioDevices.set(id, { context, node, buffer });
      if (context.state !== "running" && !testMode) setStatus("tap or press a key for sound");
      return id;
    },
    closeAudio(id) {
      const d = audioDevices.get(id);
      if (!d) return;
      d.node.disconnect();
      d.context.close();
      Module._free(d.buffer);
      audioDevices.delete(id);
    },
  };

  // --- the canvas: whole-number scale in device pixels, centred, letterboxed -------------------------
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const w = canvas.width, h = canvas.height;
    const scale = Math.max(1, Math.floor(Math.min(innerWidth * ratio / w, innerHeight * ratio / h)));
    canvas.style.width = (w * scale / ratio) + "px";
    canvas.style.height = (h * scale / ratio) + "px";
  }
  addEventListener("resize", fit);
  addEventListener("orientationchange", fit);
  if (screen.orientation) screen.orientation.addEventListener("change", fit);

  function draw() {
    const w = Module._shmup_width(), h = Module._shmup_height();
    if (w <= 0 || h <= 0) return;
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      fit();
    }
    const ptr = Module._shmup_pixels();
    context.putImageData(new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4), w, h), 0, 0);
  }

  // --- input ---------------------------------------------------------------------------------------------
  const releaseAfterFrame = new Set(); // keys pressed by a tap: released once a frame has seen them
  function key(name, down) {
    Module.ccall("shmup_key", null, ["string", "number"], [name, down ? 1 : 0]);
  }
  addEventListener("keydown", (e) => {
    resumeAudio();
    const name = keyName(e.code);
    if (!name) return;
    e.preventDefault();
    if (!e.repeat) key(name, true);
  });
  addEventListener("keyup", (e) => {
    const name = keyName(e.code);
    if (name) { e.preventDefault(); key(name, false); }
  });

  // A page position as a pixel of the shown frame, origin at its lower left corner (the map's screen).
  function toScreen(clientX, clientY) {
    const r = canvas.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return [0, 0];
    return [(clientX - r.left) * canvas.width / r.width, canvas.height - (clientY - r.top) * canvas.height / r.height];
  }

  // One touch is the pointer: it drives the map's touch sticks (the "move" axis by default); further fingers
  // are ignored. A short touch that hardly moved is also a tap.
  const TOUCH_DOWN = 0, TOUCH_MOVE = 1, TOUCH_UP = 2;
  let touch = null;
  function touchTo(phase, t) {
    const [x, y] = toScreen(t.clientX, t.clientY);
    Module._shmup_touch(phase, x, y);
  }
  const stage = document.getElementById("stage");
  stage.addEventListener("touchstart", (e) => {
    e.preventDefault();
    resumeAudio();
    if (touch) return;
    const t = e.changedTouches[0];
    touch = { id: t.identifier, x: t.clientX, y: t.clientY, time: performance.now(), moved: false };
    touchTo(TOUCH_DOWN, t);
  }, { passive: false });
  stage.addEventListener("touchmove", (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      if (!touch || t.identifier !== touch.id) continue;
      if (Math.abs(t.clientX - touch.x) > TAP_DISTANCE || Math.abs(t.clientY - touch.y) > TAP_DISTANCE) touch.moved = true;
      touchTo(TOUCH_MOVE, t);
    }
  }, { passive: false });
  function touchEnd(e) {
    e.preventDefault();
    for (const t of e.changedTouches) {
      if (!touch || t.identifier !== touch.id) continue;
      touchTo(TOUCH_UP, t);
      if (!touch.moved && performance.now() - touch.time < 300) {
        key(TAP_KEY, true);
        releaseAfterFrame.add(TAP_KEY);
      }
      touch = null;
    }
  }
  stage.addEventListener("touchend", touchEnd, { passive: false });
  stage.addEventListener("touchcancel", touchEnd, { passive: false });
  stage.addEventListener("pointerdown", resumeAudio);

  // The mouse moves the pointer; its buttons are the map's mouse buttons (the left one holds the pointer).
  // Touches send no mouse events here: their touchstart is cancelled.
  stage.addEventListener("mousemove", (e) => Module._shmup_pointer(...toScreen(e.clientX, e.clientY)));
  stage.addEventListener("mousedown", (e) => {
    if (e.button > 2) return;
    Module._shmup_pointer(...toScreen(e.clientX, e.clientY));
    Module._shmup_mouse_button(e.button, 1);
  });
  addEventListener("mouseup", (e) => { if (e.button <= 2) Module._shmup_mouse_button(e.button, 0); });
  stage.addEventListener("contextmenu", (e) => e.preventDefault());

  // Game controllers: polled once per animation frame; only changes go to the map.
  const pads = new Map(); // gamepad index -> last values sent
  function pollGamepads() {
    if (!navigator.getGamepads) return;
    const seen = new Set();
    for (const pad of navigator.getGamepads()) {
      if (!pad || !pad.connected) continue;
      seen.add(pad.index);
      let last = pads.get(pad.index);
      if (!last) { last = { buttons: {}, axes: {} }; pads.set(pad.index, last); }
      const sendButton = (code, down) => {
        if (last.buttons[code] === down) return;
        last.buttons[code] = down;
        if (down) resumeAudio();
        Module._shmup_controller_button(pad.index, code, down ? 1 : 0);
      };
      const sendAxis = (code, value) => {
        if (last.axes[code] === value) return;
        last.axes[code] = value;
        Module._shmup_controller_axis(pad.index, code, value);
      };
      pad.buttons.forEach((b, i) => {
        if (GAMEPAD_BUTTONS[i] !== undefined) sendButton(GAMEPAD_BUTTONS[i], b.pressed);
        if (GAMEPAD_TRIGGERS[i] !== undefined) sendAxis(GAMEPAD_TRIGGERS[i], b.value || 0);
      });
      for (let i = 0; i < GAMEPAD_AXES && i < pad.axes.length; i++) sendAxis(i, pad.axes[i] || 0);
    }
    for (const index of pads.keys()) {
      if (!seen.has(index)) { pads.delete(index); Module._shmup_controller_removed(index); }
    }
  }

  // --- frames ----------------------------------------------------------------------------------------------
  const frameTimes = [];
  let ended = false;
  function step(dt) {
    const start = performance.now();
    const frame = Module._shmup_frame(dt);
    draw();
    frameTimes.push(performance.now() - start);
    if (frameTimes.length > 600) frameTimes.shift();
    for (const k of releaseAfterFrame) key(k, false);
    releaseAfterFrame.clear();
    // The game asked to quit: the run ends after this frame, as a desktop run does; the last image stays.
    if (Module._shmup_quit_requested()) {
      ended = true;
      Module._shmup_finish();
      setStatus("the game has ended");
    }
    return frame;
  }

  // One engine frame per animation frame once the game's frame interval has passed (target frame rate
  // below 1: every animation frame); the frame lasts the time that really passed, within sane bounds.
  let last = null;
  function loop(now) {
    if (ended) return;
    requestAnimationFrame(loop);
    pollGamepads();
    const fps = Module._shmup_target_fps();
    const interval = fps >= 1 ? 1000 / fps : 0;
    if (last === null) last = now - (interval || 1000 / 60);
    const elapsed = now - last;
    if (elapsed + 1 < interval) return; // a millisecond of slack for the display's jitter
    last = now;
    step(Math.min(Math.max(elapsed / 1000, 0.001), 0.25));
  }

  function median(values) {
    const s = values.slice().sort((a, b) => a - b);
    return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : 0;
  }

  function downloadCaptures() {
    const count = Module._shmup_archive();
    if (count === 0) { setStatus("no captures yet (9 records, 0 takes a screenshot)"); return; }
    const ptr = Module._shmup_archive_data(), size = Module._shmup_archive_size();
    const blob = new Blob([HEAPU8.slice(ptr, ptr + size)], { type: "application/zip" });
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = "captures.zip";
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  // Leaving the page ends the run: a live recording is stopped and its event log written.
  addEventListener("pagehide", () => { if (Module._shmup_finish && !ended) Module._shmup_finish(); });
  document.getElementById("captures").addEventListener("click", downloadCaptures);
  document.getElementById("fullscreen").addEventListener("click", () => {
    const root = document.documentElement;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (root.requestFullscreen) root.requestFullscreen().catch(() => {});
    else if (root.webkitRequestFullscreen) root.webkitRequestFullscreen();
  });

  // --- start ---------------------------------------------------------------------------------------------
  function scenePath(name, fallback) {
    if (!name) return fallback;
    return name.startsWith("/") ? name : "/game/" + name;
  }
  let resolveReady, rejectReady;
  const ready = new Promise((res, rej) => { resolveReady = res; rejectReady = rej; });

  function start() {
    try {
      startGame();
    } catch (e) {
      setStatus("the game stopped: " + e);
      rejectReady(e);
      throw e;
    }
  }
  function startGame() {
    const scene = scenePath(params.get("scene"), SHMUP_DEFAULT_SCENE);
    const input = params.get("input") ? scenePath(params.get("input")) : "";
    const size = /^(\d{1,5})x(\d{1,5})$/.exec(params.get("display") || "");
    const deviceAudio = !testMode && params.get("audio") !== "0";
    const rc = Module.ccall("shmup_start", "number", ["string", "string", "number", "number", "number"],
                            [scene, input, deviceAudio ? 1 : 0, size ? +size[1] : 0, size ? +size[2] : 0]);
    if (rc !== 0) {
      setStatus("cannot start " + scene + " (see the console)");
      rejectReady(new Error("cannot start " + scene));
      return;
    }
    if (!audioDevices.size) setStatus("");
    fit();
    resolveReady();
    if (!testMode) requestAnimationFrame(loop);
  }

  // Hooks for tests and the console. Tests run frames of a fixed 1/60 s instead of the animation loop.
  window.shmup = {
    ready,
    runFrames(n) { let f = 0; for (let i = 0; i < n && !ended; i++) f = step(0); return f; },
    pixels() { return Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data); },
    size() { return [canvas.width, canvas.height]; },
    key,
    keyHeld(name) { return Module.ccall("shmup_key_held", "number", ["string"], [name]) === 1; },
    // The input map as the last frame sampled it.
    axis2D(name) { return [0, 1].map((c) => Module.ccall("shmup_axis2d", "number", ["string", "number"], [name, c])); },
    button(name) { return Module.ccall("shmup_button", "number", ["string"], [name]) === 1; },
    pointer() { return [0, 1, 2].map((c) => Module._shmup_pointer_state(c)); },
    ended() { return ended; },
    openUrl(url, target) { Module.ccall("shmup_open_url", null, ["string", "string"], [url, target]); },
    finish() { Module._shmup_finish(); },
    archive() {
      Module._shmup_archive();
      const ptr = Module._shmup_archive_data();
      return Array.from(HEAPU8.subarray(ptr, ptr + Module._shmup_archive_size()));
    },
    frameTimes,
    medianFrameTime(n) { frameTimes.length = 0; this.runFrames(n); return median(frameTimes.slice(-n)); },
  };

  window.Module = {
    canvas,
    shmupPage: page,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onRuntimeInitialized: start,
    setStatus: (text) => { if (text) setStatus(text); },
    onAbort: (what) => { setStatus("the game stopped: " + what); rejectReady(new Error(String(what))); },
  };
})();
