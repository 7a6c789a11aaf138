// The game's page in headless Chromium: it draws what the native game draws, a zone-1 hole played
// with real mouse events ends as the native game's does with the same input, progress survives a
// reload, and a shared replay plays the same game again.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import {
  canvasPixels, differences, dump, nativeDumps, openGame, readPng, recording, root, runNative, startBrowser, step,
  tempDir, viewport,
} from './harness.mjs';

let b;
before(async () => {
  b = await startBrowser();
});
after(async () => {
  await b?.close();
});

function solution(room) {
  const lines = readFileSync(join(root, 'tests/game/zone1_solutions.jsonl'), 'utf8').trim().split('\n');
  const s = lines.map((l) => JSON.parse(l)).find((j) => j.room === room);
  assert.ok(s, `no pinned solution for ${room}`);
  const events = s.input.map((l) => {
    const [frame, what, x, y] = l.split(' ');
    return { frame: Number(frame), what, x: Number(x), y: Number(y) };
  });
  return { ...s, events, script: s.input.join('\n') + '\n' };
}

const ballIn = (d) => d.instances.some((i) => i.kind === 'ball' && i.fields.in === 1);

// Plays a solution on the page frame by frame: each event is a real mouse event, sent just before
// the frame that the script gives it. Returns the page's dumps of the chosen frames, and the frame
// the ball dropped.
async function playSolution(page, s, chosen) {
  const dumps = new Map();
  let frame = 0;
  const stepTo = async (f) => {
    while (frame < f) {
      const next = [...chosen].filter((c) => c > frame && c <= f).sort((x, y) => x - y)[0] ?? f;
      frame = await step(page, next - frame);
      if (chosen.has(frame)) dumps.set(frame, await dump(page));
    }
  };
  for (const e of s.events) {
    await stepTo(e.frame - 1);
    await page.mouse.move(e.x, e.y);
    if (e.what === 'press') await page.mouse.down();
    else if (e.what === 'release') await page.mouse.up();
  }
  let sunk = 0;
  while (!sunk && frame < s.events.at(-1).frame + 900) {
    await stepTo(frame + 1);
    const d = dumps.get(frame) ?? (await dump(page));
    if (ballIn(d)) {
      sunk = frame;
      dumps.set(frame, d);
    }
  }
  return { dumps, sunk };
}

test('the page draws the title screen as the native game does, runs 60 frames a second at any display rate, with sound from the first gesture', async () => {
  const context = await b.browser.newContext({ viewport });
  try {
    const { page, errors } = await openGame(context, b.url, { frames: 'manual' });
    assert.equal(await step(page, 60), 60);
    const shot = join(tempDir(), 'title.png');
    runNative(['--data-dir', join(tempDir(), 'data'), '--frames', '60', '--screenshot', `60:${shot}`]);
    const native = readPng(shot), web = await canvasPixels(page);
    assert.deepEqual([web.w, web.h], [native.w, native.h]);
    let differ = 0;
    for (let i = 0; i < web.px.length; i++) differ += web.px[i] !== native.px[i] ? 1 : 0;
    assert.equal(differ, 0, `${differ} pixels differ from the native title`);
    assert.equal((await dump(page)).room, 'Titlescreen');
    // The page's animation-frame handler, handed the time stamps of two seconds of a 120 Hz display.
    const paced = await page.evaluate(() => {
      const first = Module._wp_web_frame();
      let f = first;
      for (let k = 0; k < 240; k++) f = Module._wp_web_animation_frame(5000 + k * (1000 / 120));
      return f - first;
    });
    assert.equal(paced, 120);

    const live = (await openGame(context, b.url)).page;
    const f0 = await live.evaluate(() => Module._wp_web_frame());
    await live.waitForFunction((f) => Module._wp_web_frame() > f, f0);  // the page runs frames by itself
    // Sound starts with the first gesture.
    assert.equal(await live.evaluate(() => Module.audioFramesQueued ?? 0), 0);
    await live.mouse.click(200, 20);
    await live.waitForFunction(() => Module.audioFramesQueued > 10);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('Hole1 played with the mouse sinks the ball, and the state at chosen frames is the native game\'s', async () => {
  const s = solution('Hole1');
  const context = await b.browser.newContext({ viewport });
  try {
    const { page, errors } = await openGame(context, b.url, { frames: 'manual', room: s.room, seed: s.seed });
    const chosen = new Set([1, ...s.events.flatMap((e) => [e.frame, e.frame + 30]), 300]);
    const { dumps, sunk } = await playSolution(page, s, chosen);
    assert.ok(sunk, 'the ball never dropped');
    await step(page, 30);
    dumps.set(sunk + 30, await dump(page));
    const frames = [...new Set([...dumps.keys(), sunk - 1])].sort((x, y) => x - y);
    const native = new Map(
      nativeDumps(s.script, frames, ['--room', s.room, '--seed', String(s.seed)]).map((d, k) => [frames[k], d]));
    assert.ok(ballIn(native.get(sunk)) && !ballIn(native.get(sunk - 1)), 'the native ball drops in the same frame');
    // Every frame is identical, the confetti after the drop included: the game's own maths
    // functions give the same bits on the desktop's C library and the browser's.
    for (const [f, d] of dumps) assert.deepEqual(differences(d, native.get(f)), [], `frame ${f}`);
    // The page recorded what it was handed: the same input, frame for frame.
    const rec = await recording(page);
    assert.match(rec, new RegExp(`^# wickputt replay --room ${s.room} --seed ${s.seed}\n`));
    const again = nativeDumps(rec, [sunk], ['--room', s.room, '--seed', String(s.seed)]);
    assert.ok(ballIn(again[0]));
    assert.deepEqual(differences(dumps.get(sunk), again[0]), []);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('progress saved in the page survives a reload', async () => {
  const s = solution('Hole1');
  const context = await b.browser.newContext({ viewport });
  try {
    const { page, errors } = await openGame(context, b.url, { frames: 'manual', room: s.room, seed: s.seed });
    const fresh = (await dump(page)).globals.lockedhole;
    const { sunk } = await playSolution(page, s, new Set());
    assert.ok(sunk);
    await step(page, 120);
    const played = await dump(page);
    assert.ok(played.globals.lockedhole > fresh, 'finishing the hole unlocks the next');
    const saved = await page.evaluate(() => localStorage.getItem('wickputt/wpsave.ini'));
    assert.ok(saved, 'the save file is kept in the browser storage');
    assert.equal(saved, await page.evaluate(() => Module.FS.readFile('/save/wpsave.ini', { encoding: 'utf8' })));

    await page.reload();
    await page.waitForFunction(() => window.Module && Module.calledRun);
    assert.equal(await page.evaluate(() => Module.FS.readFile('/save/wpsave.ini', { encoding: 'utf8' })), saved);
    await step(page, 1);
    assert.equal((await dump(page)).globals.lockedhole, played.globals.lockedhole);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});

test('a replay given by its address plays the recorded game again', async () => {
  const s = solution('Hole1');
  const context = await b.browser.newContext({ viewport });
  try {
    // Recorded on the desktop's terms: the solution, read and written back by the native game.
    const script = `# wickputt replay --room ${s.room} --seed ${s.seed}\n${s.script}`;
    const rolling = s.events.at(-1).frame + 10, end = s.events.at(-1).frame + 240;
    const [nativeRolling, nativeEnd] = nativeDumps(script, [rolling, end], ['--room', s.room, '--seed', String(s.seed)]);
    assert.ok(ballIn(nativeEnd));
    await context.route('**/shared/hole1.txt', (r) => r.fulfill({ contentType: 'text/plain', body: script }));
    const { page, errors } = await openGame(context, b.url, { frames: 'manual', replay: 'shared/hole1.txt' });
    const before = await page.evaluate(() => localStorage.getItem('wickputt/wpsave.ini'));
    await page.waitForFunction(() => document.body.dataset.replay);
    assert.equal(await page.evaluate(() => document.body.dataset.replay), 'playing');
    assert.equal(await step(page, rolling), rolling);
    assert.equal((await dump(page)).room, s.room);
    assert.deepEqual(differences(await dump(page), nativeRolling), []);
    await step(page, end - rolling);
    assert.deepEqual(differences(await dump(page), nativeEnd), []);
    // A watched replay never touches the player's own progress.
    assert.equal(await page.evaluate(() => localStorage.getItem('wickputt/wpsave.ini')), before);
    assert.deepEqual(errors, []);
  } finally {
    await context.close();
  }
});
