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

  // Browser input to the engine's key names (platform/runtime/Input.h). Every source goes through these
  // tables, so a named-button input map can take their place later.
  const KEYBOARD = {
    ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right", Space: "space", Enter: "return",
    NumpadEnter: "return", Escape: "escape", Tab: "tab", Backspace: "backspace", ShiftLeft: "left shift",
    ShiftRight: "right shift", ControlLeft: "left ctrl", ControlRight: "right ctrl",
  };
  const TOUCH = { tap: "space", left: "left", right: "right", up: "up", down: "down" };
  const GAMEPAD_BUTTONS = { 0: "space", 1: "return", 9: "return", 12: "up", 13: "down", 14: "left", 15: "right" };
  const GAMEPAD_AXES = [["left", "right"], ["up", "down"]];
  const DRAG_THRESHOLD = 12; // CSS pixels a touch moves before it counts as a drag on that axis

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

  // One touch is the pointer: a drag holds the direction keys of its offset (the virtual stick), a short
  // touch that hardly moved is a tap.
  let touch = null;
  const held = new Set();
  function holdDirections(dx, dy) {
    const want = new Set();
    if (dx < -DRAG_THRESHOLD) want.add(TOUCH.left);
    if (dx > DRAG_THRESHOLD) want.add(TOUCH.right);
    if (dy < -DRAG_THRESHOLD) want.add(TOUCH.up);
    if (dy > DRAG_THRESHOLD) want.add(TOUCH.down);
    for (const k of held) if (!want.has(k)) { key(k, false); held.delete(k); }
    for (const k of want) if (!held.has(k)) { key(k, true); held.add(k); }
  }
  const stage = document.getElementById("stage");
  stage.addEventListener("touchstart", (e) => {
    e.preventDefault();
    resumeAudio();
    if (touch) return;
    const t = e.changedTouches[0];
    touch = { id: t.identifier, x: t.clientX, y: t.clientY, time: performance.now(), moved: false };
  }, { passive: false });
  stage.addEventListener("touchmove", (e) => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      if (!touch || t.identifier !== touch.id) continue;
      const dx = t.clientX - touch.x, dy = t.clientY - touch.y;
      if (Math.abs(dx) > DRAG_THRESHOLD || Math.abs(dy) > DRAG_THRESHOLD) touch.moved = true;
      holdDirections(dx, dy);
    }
  }, { passive: false });
  function touchEnd(e) {
    e.preventDefault();
    for (const t of e.changedTouches) {
      if (!touch || t.identifier !== touch.id) continue;
      holdDirections(0, 0);
      if (!touch.moved && performance.now() - touch.time < 300) {
        key(TOUCH.tap, true);
        releaseAfterFrame.add(TOUCH.tap);
      }
      touch = null;
    }
  }
  stage.addEventListener("touchend", touchEnd, { passive: false });
  stage.addEventListener("touchcancel", touchEnd, { passive: false });
  stage.addEventListener("pointerdown", resumeAudio);

  const padHeld = new Set();
  function pollGamepads() {
    if (!navigator.getGamepads) return;
    const want = new Set();
    for (const pad of navigator.getGamepads()) {
      if (!pad) continue;
      pad.buttons.forEach((b, i) => { if (b.pressed && GAMEPAD_BUTTONS[i]) want.add(GAMEPAD_BUTTONS[i]); });
      GAMEPAD_AXES.forEach(([neg, pos], i) => {
        const v = pad.axes[i] || 0;
        if (v < -0.5) want.add(neg);
        if (v > 0.5) want.add(pos);
      });
    }
    if (want.size) resumeAudio();
    for (const k of padHeld) if (!want.has(k)) { key(k, false); padHeld.delete(k); }
    for (const k of want) if (!padHeld.has(k)) { key(k, true); padHeld.add(k); }
  }

  // --- frames ----------------------------------------------------------------------------------------------
  const frameTimes = [];
  function step(dt) {
    const start = performance.now();
    const frame = Module._shmup_frame(dt);
    draw();
    frameTimes.push(performance.now() - start);
    if (frameTimes.length > 600) frameTimes.shift();
    for (const k of releaseAfterFrame) key(k, false);
    releaseAfterFrame.clear();
    return frame;
  }

  // One engine frame per animation frame once the game's frame interval has passed (target frame rate
  // below 1: every animation frame); the frame lasts the time that really passed, within sane bounds.
  let last = null;
  function loop(now) {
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
  addEventListener("pagehide", () => { if (Module._shmup_finish) Module._shmup_finish(); });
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
    runFrames(n) { let f = 0; for (let i = 0; i < n; i++) f = step(0); return f; },
    pixels() { return Array.from(context.getImageData(0, 0, canvas.width, canvas.height).data); },
    size() { return [canvas.width, canvas.height]; },
    key,
    keyHeld(name) { return Module.ccall("shmup_key_held", "number", ["string"], [name]) === 1; },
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
