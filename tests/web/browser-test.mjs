// Plays scenes of the web build in headless Chromium and compares frame N, byte for byte, with the native
// runner's frame N; checks touch input, address opening from the page, the capture archive and storage.
// Usage: node browser-test.mjs [--page DIR] [--shmup NATIVE_RUNNER] [--perf | --with-perf]
// Exit 77 (skipped) when Chromium, the page, the native runner or the driver is missing.
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, decodePng, readZip } from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const args = process.argv.slice(2);
const option = (name, fallback) => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : fallback; };
const pageDir = path.resolve(option("--page", path.join(root, "build/web/page")));
const shmup = path.resolve(option("--shmup", path.join(root, "build/dev/shmup")));
const perfOnly = args.includes("--perf");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

function skip(why) { console.log("SKIPPED: " + why); process.exit(77); }
if (!fs.existsSync(chromium)) skip(`no Chromium at ${chromium} (tests/web/run.sh installs it)`);
if (!fs.existsSync(path.join(pageDir, "shmup.wasm"))) skip(`no web build in ${pageDir} (scripts/web.sh build makes it)`);
if (!fs.existsSync(shmup)) skip(`no native runner at ${shmup}`);
let puppeteer;
try { puppeteer = (await import("puppeteer-core")).default; } catch (e) { skip("puppeteer-core is not installed (npm ci in tests/web)"); }

const scenes = path.join(root, "scenes/demo");
const work = fs.mkdtempSync(path.join(os.tmpdir(), "shmup-web-"));
let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
}

function nativeRun(scene, frames, input, extra = []) {
  const out = path.join(work, path.basename(scene, ".json") + (input ? "-session" : "") + "-" + frames);
  const argv = ["run", path.join(scenes, scene), "--frames", String(frames), "--out", out, ...extra];
  if (input) argv.push("--input", path.join(scenes, input));
  const started = process.hrtime.bigint();
  const r = spawnSync(shmup, argv, { env: { ...process.env, SHMUP_SETTINGS_DIR: path.join(out, "settings") }, encoding: "utf8",
                                     timeout: 300000 });
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  if (r.status !== 0) throw new Error(`native run of ${scene} failed: ${r.stderr}`);
  return { out, seconds };
}
function nativeFrame(scene, frames, input) {
  const run = nativeRun(scene, frames, input, ["--save-frames"]);
  const file = path.join(run.out, "frames", `frame_${String(frames).padStart(5, "0")}.png`);
  return { ...run, image: decodePng(fs.readFileSync(file)) };
}

const server = await serve(pageDir);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
// Short limits: a page that stops answering fails the run within a minute instead of hanging.
const STEP_TIMEOUT = 60000;
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  protocolTimeout: STEP_TIMEOUT,
  args: [...(process.getuid && process.getuid() === 0 ? ["--no-sandbox"] : []), "--mute-audio"],
});

// The first error of any page (an exception, an aborted runtime, a console error) ends the run with its
// message: every page call races it, so nothing waits for a page that has died.
let rejectPageError;
const pageError = new Promise((_, reject) => { rejectPageError = reject; });
pageError.catch(() => {});
function failPage(query, what) { rejectPageError(new Error(`page ${query}: ${what}`)); }
const guarded = (promise) => Promise.race([promise, pageError]);

async function openPage(query) {
  const page = await browser.newPage();
  page.setDefaultTimeout(STEP_TIMEOUT);
  page.on("pageerror", (e) => failPage(query, "page error: " + (e.stack || e.message)));
  page.on("console", (m) => { if (m.type() === "error") failPage(query, "console error: " + m.text()); });
  page.on("error", (e) => failPage(query, "page crashed: " + e.message));
  // Each page call is raced against the first error; touches too.
  const evaluate = page.evaluate.bind(page);
  page.evaluate = (...a) => guarded(evaluate(...a));
  await guarded(page.goto(`${base}?test=1&${query}`));
  await guarded(page.waitForFunction(() => window.shmup !== undefined));
  await page.evaluate(() => window.shmup.ready);
  return page;
}

function compare(web, native) {
  if (web.width !== native.width || web.height !== native.height) return { bytes: -1, max: 255, pixels: -1 };
  let bytes = 0, max = 0, pixels = 0;
  for (let i = 0; i < native.data.length; i += 4) {
    let differs = false;
    for (let c = 0; c < 4; c++) {
      const d = Math.abs(web.data[i + c] - native.data[i + c]);
      if (d) { bytes++; differs = true; max = Math.max(max, d); }
    }
    if (differs) pixels++;
  }
  return { bytes, max, pixels };
}

async function webFrame(query, frames) {
  const page = await openPage(query);
  await page.evaluate((n) => window.shmup.runFrames(n), frames);
  const [width, height] = await page.evaluate(() => window.shmup.size());
  const data = Uint8Array.from(await page.evaluate(() => window.shmup.pixels()));
  return { page, image: { width, height, data } };
}

try {
  if (!perfOnly) {
    // Frame N of every stage, and of the scripted session through all five stages (captures, scene loads,
    // the share call), byte for byte: Box2D, the C library's maths and the renderer agree on both builds.
    const cases = [
      { scene: "demo.json", frames: 150 },
      { scene: "shield.json", frames: 150 },
      { scene: "wave.json", frames: 150 },
      { scene: "boss.json", frames: 150 },
      { scene: "cameras.json", frames: 150 },
      { scene: "demo.json", frames: 1020, input: "demo.input" },
    ];
    let sessionPage = null, sessionNative = null;
    for (const c of cases) {
      const native = nativeFrame(c.scene, c.frames, c.input);
      const { page, image } = await webFrame(`scene=${c.scene}` + (c.input ? `&input=${c.input}` : ""), c.frames);
      const d = compare(image, native.image);
      const name = `${c.scene}${c.input ? " with " + c.input : ""}, frame ${c.frames}`;
      check(d.bytes === 0, `${name}: same pixels as native` + (d.bytes ? ` (${d.pixels} pixels differ, by up to ${d.max})` : ""));
      if (c.input) { sessionPage = page; sessionNative = native; } else { await page.close(); }
    }

    // The session took a screenshot and records; ended as the native run ends, one archive holds what the
    // native run captured.
    await sessionPage.evaluate(() => window.shmup.finish());
    const zip = readZip(Buffer.from(await sessionPage.evaluate(() => window.shmup.archive())));
    const nativeFiles = [];
    const walk = (dir, rel) => {
      for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
        const r = rel ? rel + "/" + e.name : e.name;
        if (e.isDirectory()) { if (r !== "settings" && r !== "frames") walk(path.join(dir, e.name), r); }
        else if (r !== "final.png") nativeFiles.push(r);
      }
    };
    walk(sessionNative.out, "");
    const shape = (name) => name.replace(/\d+/g, "#");
    check(zip.ok && zip.entries.length > 0, `capture archive: ${zip.entries.length} files, every CRC matches`);
    check(JSON.stringify(zip.entries.map((e) => shape(e.name)).sort()) === JSON.stringify(nativeFiles.map(shape).sort()),
          `capture archive holds the files of the native run (${nativeFiles.length})`);
    const screenshot = zip.entries.find((e) => e.name.startsWith("FotaroScreenshots/"));
    const nativeShot = nativeFiles.find((n) => n.startsWith("FotaroScreenshots/"));
    check(Boolean(screenshot && nativeShot) &&
            compare(decodePng(screenshot.data), decodePng(fs.readFileSync(path.join(sessionNative.out, nativeShot)))).bytes === 0,
          "the archived screenshot has the native screenshot's pixels");
    const stored = await sessionPage.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("shmup:")));
    const nativeSettings = fs.existsSync(path.join(sessionNative.out, "settings/settings.txt"));
    check(!nativeSettings || stored.includes("shmup:/settings/settings.txt"),
          `the key-value store is kept in the browser's storage (${stored.join(", ") || "nothing stored"})`);
    await sessionPage.close();

    // Touch: a tap presses fire for one frame; a drag is the input map's touch.
    const page = await openPage("scene=demo.json");
    await page.evaluate(() => window.shmup.runFrames(2));
    await page.touchscreen.tap(200, 150);
    const tapped = await page.evaluate(() => window.shmup.keyHeld("space"));
    await page.evaluate(() => window.shmup.runFrames(1));
    const released = !(await page.evaluate(() => window.shmup.keyHeld("space")));
    check(tapped && released, "a tap presses space for one frame");
    // The drag is the input map's touch: the pointer follows it, and the default "move" axis (a stick of
    // 32 pixels anywhere on the screen) reads the drag in frame pixels over 32, cut to length 1.
    const frameScale = await page.evaluate(() => {
      const r = document.getElementById("screen").getBoundingClientRect();
      return window.shmup.size()[0] / r.width;
    });
    const stick = (dx, dy) => {
      const v = [dx * frameScale / 32, -dy * frameScale / 32];
      const length = Math.hypot(v[0], v[1]);
      return length > 1 ? v.map((c) => c / length) : v;
    };
    const near = (a, b) => a.every((x, i) => Math.abs(x - b[i]) < 1e-4);
    const readings = [];
    const sample = async () => {
      await page.evaluate(() => window.shmup.runFrames(1));
      readings.push(await page.evaluate(() => ({ move: window.shmup.axis2D("move"), pointer: window.shmup.pointer() })));
    };
    await page.touchscreen.touchStart(200, 150);
    await page.touchscreen.touchMove(260, 150);
    await sample();
    await page.touchscreen.touchMove(200, 90);
    await sample();
    await page.touchscreen.touchEnd();
    await sample();
    const [right, up, lifted] = readings;
    check(near(right.move, stick(60, 0)) && near(up.move, stick(0, -60)) && near(lifted.move, [0, 0]),
          `a drag moves the "move" axis of the input map; lifting returns it to rest ` +
          `(${readings.map((r) => r.move.map((c) => c.toFixed(3)).join(" ")).join(", ")})`);
    check(right.pointer[2] === 1 && up.pointer[2] === 1 && lifted.pointer[2] === 0 && up.pointer[1] > right.pointer[1],
          "the touch is the pointer while it lasts, in screen pixels from the lower left");

    // The Quit action ends the page's run after its frame, the frame where the native run ends.
    const quitScene = JSON.stringify({ display: { width: 8, height: 8 }, objects: [
      { name: "Flow", components: [{ type: "StateMachine", name: "M", states: [
        { name: "S", actions: [{ type: "Wait", seconds: 0.05, finishEvent: "END" }], transitions: { END: "End" } },
        { name: "End", actions: [{ type: "Quit" }] }] }] }] });
    fs.writeFileSync(path.join(work, "quit.json"), quitScene);
    const quitNative = spawnSync(shmup, ["run", path.join(work, "quit.json"), "--frames", "100", "--out", path.join(work, "quit"),
                                         "--dump", path.join(work, "quit-dump.json")], { encoding: "utf8", timeout: 60000 });
    const nativeLast = quitNative.status === 0 ? JSON.parse(fs.readFileSync(path.join(work, "quit-dump.json"), "utf8")).frame : -1;
    const quitPage = await openPage("scene=demo.json");
    const quit = await quitPage.evaluate((text) => {
      Module.FS.writeFile("/quit.json", text);
      const started = Module.ccall("shmup_start", "number", ["string", "string", "number", "number", "number"],
                                   ["/quit.json", "", 0, 0, 0]);
      const last = window.shmup.runFrames(100);
      return { started, last, ended: window.shmup.ended(), after: window.shmup.runFrames(5) };
    }, quitScene);
    await quitPage.close();
    check(quit.started === 0 && quit.ended && quit.last === nativeLast && quit.after === 0,
          `the Quit action stops the page's frames after frame ${quit.last} (native: ${nativeLast})`);

    // Address opening: the page's window.open gets the address and target exactly; nothing else runs.
    const hostile = [
      ["https://example.org/?q=1&r=2", "_blank"],
      ["x');window.__ran=1;//", "name'\"</script><script>window.__ran=2</script>"],
      ["javascript:window.__ran=3", "\u2028window.__ran=4\u2029"],
      ["\\');window.__ran=5;('", "a\nb\r\\"],
      ["</script><img src=x onerror=window.__ran=6>", "`${window.__ran=7}`"],
    ];
    const result = await page.evaluate((cases) => {
      const calls = [];
      window.__ran = 0;
      window.open = (...a) => { calls.push(a); return null; };
      for (const [url, target] of cases) window.shmup.openUrl(url, target);
      return { calls, ran: window.__ran };
    }, hostile);
    check(JSON.stringify(result.calls) === JSON.stringify(hostile) && result.ran === 0,
          `ApplicationOpenUrl's page script calls window.open(address, target) and nothing else (${result.calls.length} calls)`);
    await page.close();
  }

  // Frame time: the demo at 320 x 180, median of 600 frames measured in the page, beside native.
  if (perfOnly || args.includes("--with-perf")) {
    const page = await openPage("scene=demo.json&display=320x180");
    await page.evaluate(() => window.shmup.runFrames(60));
    const web = await page.evaluate(() => window.shmup.medianFrameTime(600));
    await page.close();
    const one = nativeRun("demo.json", 1).seconds;
    const many = nativeRun("demo.json", 601).seconds;
    console.log(`frame time, demo at 320x180: page median ${web.toFixed(2)} ms over 600 frames; ` +
                `native (${path.relative(root, shmup)}) mean ${((many - one) * 1000 / 600).toFixed(2)} ms`);
  }
} catch (e) {
  console.log("FAIL " + e.message);
  failures++;
} finally {
  await browser.close();
  server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
console.log(failures ? `${failures} check(s) failed` : "all browser checks passed");
process.exit(failures ? 1 : 0);
