// The phone page in a real browser: Debian's chromium, headless, driven over the DevTools
// protocol. `kdsp serve` runs against the simulated processor on an address that needs
// pairing; one page pairs, drags the music volume and presses a mute; the processor's trace
// must show both records, and a second page open at the same time must show both changes.
//
//   node phone_page_test.mjs KDSP CHROMIUM
//
// Exit 77 (skipped) when there is no chromium.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createServer } from "node:net";

const [kdsp, chromium = "/usr/bin/chromium"] = process.argv.slice(2);
if (!existsSync(chromium)) {
  console.log(`skipped: no browser at ${chromium}`);
  process.exit(77);
}
const work = mkdtempSync(join(tmpdir(), "kdsp-page-"));
const trace = join(work, "trace.txt");
const children = [];
const fail = (message) => { console.error("FAILED: " + message); cleanUp(); process.exit(1); };
function cleanUp() {
  for (const child of children) if (child.exitCode === null) child.kill("SIGTERM");
}
const limit = setTimeout(() => fail("the test took longer than 60 s"), 60000);

const freePort = () => new Promise((resolve) => {
  const server = createServer().listen(0, "127.0.0.1", () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});
// Resolves with the first match of `pattern` in the stream's text.
const lineOf = (stream, pattern) => new Promise((resolve) => {
  let text = "";
  stream.on("data", (chunk) => {
    text += chunk;
    const match = text.match(pattern);
    if (match) resolve(match);
  });
});
const until = async (what, check, ms = 10000) => {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  fail("timed out waiting for " + what);
};

// --- The service --------------------------------------------------------------------------
const port = await freePort();
const serve = spawn(kdsp, ["--simulate", "--trace", trace, "serve", "--listen", `0.0.0.0:${port}`],
                    { env: { ...process.env, XDG_CONFIG_HOME: work } });
children.push(serve);
serve.stderr.pipe(process.stderr);
const [, code] = await lineOf(serve.stdout, /Pairing code: (\d{6})/);
const url = `http://127.0.0.1:${port}/`;

// --- The browser --------------------------------------------------------------------------
// The DevTools protocol over the pipe chromium opens on descriptors 3 and 4 (messages end
// with a NUL byte): no WebSocket client needed, so any Node.js from 18 on will do.
const browser = spawn(chromium, ["--headless=new", "--no-sandbox", "--disable-gpu",
  "--remote-debugging-pipe", `--user-data-dir=${join(work, "profile")}`,
  "--no-first-run", "--disable-extensions", "--window-size=390,844", "about:blank"],
  { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
children.push(browser);
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];
let nextId = 1;
const waiting = new Map();
let pendingText = "";
fromBrowser.on("data", (chunk) => {
  pendingText += chunk.toString("utf8");
  let end;
  while ((end = pendingText.indexOf("\0")) >= 0) {
    const reply = JSON.parse(pendingText.slice(0, end));
    pendingText = pendingText.slice(end + 1);
    if (reply.id && waiting.has(reply.id)) {
      const { resolve, reject } = waiting.get(reply.id);
      waiting.delete(reply.id);
      reply.error ? reject(new Error(JSON.stringify(reply.error))) : resolve(reply.result);
    }
  }
});
const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
  const id = nextId++;
  waiting.set(id, { resolve, reject });
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
});

async function openPage() {
  const { targetId } = await send("Target.createTarget", { url: "about:blank" });
  const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
  const page = {
    eval: async (expression) => (await send("Runtime.evaluate",
      { expression, returnByValue: true, awaitPromise: true }, sessionId)).result.value,
    mouse: (type, x, y) => send("Input.dispatchMouseEvent",
      { type, x, y, button: "left", buttons: type === "mouseReleased" ? 0 : 1, clickCount: 1 }, sessionId),
    // Input goes to the page in front; a page behind another one paints no frames.
    front: () => send("Page.bringToFront", {}, sessionId),
    center: async (selector) => page.eval(`(() => { const r = document.querySelector(${JSON.stringify(selector)})
      .getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`),
  };
  await send("Emulation.setDeviceMetricsOverride",
    { width: 390, height: 844, deviceScaleFactor: 1, mobile: true }, sessionId);
  await send("Page.navigate", { url }, sessionId);
  return page;
}
const shown = (page, id) => page.eval(`!!document.getElementById("${id}") && !document.getElementById("${id}").hidden`);

// --- Page A pairs -------------------------------------------------------------------------
const a = await openPage();
await until("the pairing form", () => shown(a, "pairing"));
await a.eval(`document.getElementById("pair-code").value = "${code}"`);
{
  const [x, y, w, h] = await a.center("#pair-button");
  await a.mouse("mousePressed", x + w / 2, y + h / 2);
  await a.mouse("mouseReleased", x + w / 2, y + h / 2);
}
await until("page A's controls", async () => (await shown(a, "controls")) &&
  (await a.eval(`document.getElementById("link-state").textContent`)) === "Connected");

// --- Page B: paired by the same browser, open at the same time ------------------------------
const b = await openPage();
await until("page B's controls", async () => (await shown(b, "controls")) &&
  (await b.eval(`document.getElementById("link-state").textContent`)) === "Connected");

// --- Page A drags the music volume to the far left and mutes Main L ------------------------
await a.front();
const [sx, sy, sw, sh] = await a.center("#music-volume");
const y = sy + sh / 2;
await a.mouse("mousePressed", sx + sw * 0.5, y);
for (let i = 1; i <= 10; ++i) await a.mouse("mouseMoved", sx + sw * (0.5 - 0.05 * i), y);
await a.mouse("mouseReleased", sx + 1, y);
await until("the slider at 0", async () => (await a.eval(`document.getElementById("music-volume").value`)) === "0");
{
  const [x, y2, w, h] = await a.center("#mute-0");
  await a.mouse("mousePressed", x + w / 2, y2 + h / 2);
  await a.mouse("mouseReleased", x + w / 2, y2 + h / 2);
}

// --- Page B shows both changes ---------------------------------------------------------------
await until("page B's music volume at 0",
  async () => (await b.eval(`document.getElementById("music-volume").value`)) === "0");
await until("page B's Main L muted",
  () => b.eval(`document.getElementById("mute-0").classList.contains("muted")`));

// --- The processor got both records -----------------------------------------------------------
// Command 160 (A0) with the volume 0, command 173 (AD) with bit 0 of the output switches.
await until("the records in the trace", () => {
  const text = existsSync(trace) ? readFileSync(trace, "utf8") : "";
  return /> :A0000100/.test(text) && /> :AD000101/.test(text);
});

console.log("phone page: paired, volume and mute reached the processor and the second page");
clearTimeout(limit);
cleanUp();
await new Promise((r) => setTimeout(r, 300));
rmSync(work, { recursive: true, force: true });
process.exit(0);
