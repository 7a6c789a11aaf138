// What the browser tests share: the built page served on 127.0.0.1, the system's Chromium
// (headless, driven by playwright-core; nothing downloads a browser), the native game for
// comparison, and a reader for the PNG files the native game writes.
import { execFileSync } from 'node:child_process';
import { accessSync, constants, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../../scripts/web_serve.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.WICKPUTT_WEB_DIR || join(root, 'build/web');
export const nativeGame = process.env.WICKPUTT_NATIVE || join(root, 'build/ci/wickputt');
// The page at scale 1: one CSS pixel is one canvas pixel, so page and script positions agree.
export const viewport = { width: 400, height: 756 };

function findChromium() {
  if (process.env.WICKPUTT_CHROMIUM) return process.env.WICKPUTT_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const p = join(dir, name);
      try {
        accessSync(p, constants.X_OK);
        return p;
      } catch {}
    }
  throw new Error('no chromium on PATH (set WICKPUTT_CHROMIUM)');
}

// One server and one browser for a test file; each test gets its own context (fresh storage).
export async function startBrowser() {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((ok) => server.close(ok));
    },
  };
}

// Opens the page and waits for the game's first frame (manual: the test steps the frames).
export async function openGame(context, url, query = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
  });
  const q = new URLSearchParams(query).toString();
  await page.goto(url + (q ? '?' + q : ''));
  await page.waitForFunction(() => window.Module && Module._wp_web_frame && Module.calledRun, null, { timeout: 30000 });
  return { page, errors };
}

export async function step(page, n) {
  return page.evaluate((k) => Module._wp_web_step(k), n);
}

export async function dump(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._wp_web_dump())));
}

export async function recording(page) {
  return page.evaluate(() => Module.UTF8ToString(Module._wp_web_recording()));
}

// The canvas's pixels as 0xAARRGGBB words.
export async function canvasPixels(page) {
  const { w, h, data } = await page.evaluate(() => {
    const c = document.getElementById('screen');
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    return { w: c.width, h: c.height, data: Array.from(d) };
  });
  const px = new Uint32Array(w * h);
  for (let i = 0; i < w * h; i++)
    px[i] = ((data[i * 4 + 3] << 24) | (data[i * 4] << 16) | (data[i * 4 + 1] << 8) | data[i * 4 + 2]) >>> 0;
  return { w, h, px };
}

export function tempDir() {
  return mkdtempSync(join(tmpdir(), 'wickputt-web-'));
}

// Runs the native game headless; returns its standard output.
export function runNative(args) {
  return execFileSync(nativeGame, ['--headless', ...args], {
    encoding: 'utf8',
    maxBuffer: 1 << 28,
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' },
  });
}

// The native game's dumps of the given frames for an input script.
export function nativeDumps(script, frames, options = []) {
  const dir = tempDir();
  const input = join(dir, 'input.txt');
  writeFileSync(input, script);
  const out = runNative(['--data-dir', join(dir, 'data'), '--input', input, '--frames', String(Math.max(...frames)),
                         '--dump', frames.join(','), ...options]);
  return out.trim().split('\n').map((l) => JSON.parse(l));
}

// An 8-bit RGBA, non-interlaced PNG (what the game writes) as 0xAARRGGBB words.
export function readPng(path) {
  const b = readFileSync(path);
  let w = 0, h = 0;
  const idat = [];
  for (let o = 8; o < b.length;) {
    const len = b.readUInt32BE(o), type = b.toString('latin1', o + 4, o + 8);
    const body = b.subarray(o + 8, o + 8 + len);
    if (type === 'IHDR') {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 6 || body[12] !== 0) throw new Error('not 8-bit RGBA');
    } else if (type === 'IDAT') idat.push(body);
    o += 12 + len;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = w * 4, out = Buffer.alloc(stride * h);
  for (let y = 0; y < h; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= 4 ? out[y * stride + x - 4] : 0, up = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= 4 && y > 0 ? out[(y - 1) * stride + x - 4] : 0;
      let v = line[x];
      if (f === 1) v += a;
      else if (f === 2) v += up;
      else if (f === 3) v += (a + up) >> 1;
      else if (f === 4) {
        const p = a + up - c, pa = Math.abs(p - a), pb = Math.abs(p - up), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? up : c;
      }
      out[y * stride + x] = v & 255;
    }
  }
  const px = new Uint32Array(w * h);
  for (let i = 0; i < w * h; i++)
    px[i] = ((out[i * 4 + 3] << 24) | (out[i * 4] << 16) | (out[i * 4 + 1] << 8) | out[i * 4 + 2]) >>> 0;
  return { w, h, px };
}

// Differences between two dumps: paths whose values are not identical.
export function differences(a, b, path = '', out = []) {
  if (out.length >= 20) return out;
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null)) {
    out.push(`${path}: ${JSON.stringify(a)} vs ${JSON.stringify(b)}`);
  } else if (a && typeof a === 'object') {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const k of keys) differences(a[k], b[k], `${path}/${k}`, out);
  } else if (a !== b) {
    out.push(`${path}: ${JSON.stringify(a)} vs ${JSON.stringify(b)}`);
  }
  return out;
}
