// The page's pure parts under Node: input order, key codes, fonts, the
// hard-edged text mask, greyed pictures and the import check (as the game's reader reads).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

const folder = process.argv[2];
const context = { TextDecoder };
vm.runInNewContext(fs.readFileSync(path.join(folder, 'page-pure.js'), 'utf8') +
                   '\nthis.QuorvelPure = QuorvelPure;', context);
const P = context.QuorvelPure;
let failed = 0;
function test(name, body) {
  try { body(); console.log('ok   ' + name); } catch (e) { failed++; console.log('FAIL ' + name + ': ' + e.message); }
}

test('events come out in order; runs of moves keep their last point only', () => {
  const q = new P.EventQueue();
  const events = [{ type: 2, x: 1 }, { type: 3, x: 2 }, { type: 3, x: 3 }, { type: 1, key: 65 },
                  { type: 3, x: 4 }, { type: 1, key: 66 }, { type: 1, key: 66 }];
  events.forEach((e) => q.push(e));
  const out = [];
  for (let e; (e = q.shift());) out.push(e.type === 1 ? 'key ' + e.key : e.type + ':' + e.x);
  assert.deepEqual(out, ['2:1', '3:3', 'key 65', '3:4', 'key 66', 'key 66']);
});

test('a full queue keeps the oldest events and counts the dropped', () => {
  const q = new P.EventQueue();
  for (let i = 0; i < P.QUEUE_LIMIT + 3; ++i) q.push({ type: 1, key: i });
  assert.equal(q.size(), P.QUEUE_LIMIT);
  assert.equal(q.dropped, 3);
  assert.equal(q.shift().key, 0);
});

test('key codes', () => {
  const cases = [['KeyA', 65], ['KeyZ', 90], ['Space', 32], ['Escape', 27], ['Enter', 13],
                 ['Digit3', 51], ['F1', 112], ['F12', 123], ['ShiftLeft', 0], ['', 0], [undefined, 0]];
  for (const [code, want] of cases) assert.equal(P.keyCodeOf(code), want, code);
});

test('design fonts map to the packaged faces', () => {
  assert.equal(P.cssFont({ name: 'Comic Sans MS', pixelSize: 13, bold: true, italic: true }, 2),
               'italic bold 26px "Comic Neue"');
  assert.equal(P.cssFont({ name: 'MS Sans Serif', pixelSize: 11 }, 1.5), '17px "Liberation Sans"');
  assert.equal(P.cssFont({ name: 'Arial', pixelSize: 11, bold: true }, 1), 'bold 11px "Liberation Sans"');
});

test('text mask: half covered or more is text, the rest is left out', () => {
  const px = new Uint8ClampedArray([0, 0, 0, 127, 0, 0, 0, 128, 0, 0, 0, 255, 9, 9, 9, 0]);
  assert.deepEqual([...P.hardEdgedText(px, 0xc0c0c0)],
                   [0, 0, 0, 0, 192, 192, 192, 255, 192, 192, 192, 255, 0, 0, 0, 0]);
});

test('greyed pictures: lighter grey, transparency kept', () => {
  const px = new Uint8ClampedArray([255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 128]);
  assert.deepEqual([...P.greyed(px)], [162, 162, 162, 255, 0, 0, 255, 0, 133, 133, 133, 128]);
});

test("imported settings: what the game's reader finds its settings in, and nothing else", () => {
  const bytes = (text) => new TextEncoder().encode(text);
  const taken = [
    ['[Form]\r\nsoundon=1\r\nnsize=9\n', ['soundon', 'nsize']],
    ['\ufeff[Form]\nshape=2', ['shape']],                          // a byte-order mark
    [' [ FORM ] \n  TRACK3 = 4 \n\tCurr55=5\n', ['track3', 'curr55']],  // case and blanks
    ['; café au lait\n[Other]\nsoundon=0\n[form]\nprev30=4\n', ['prev30']],  // UTF-8 text
    ['[Form]\nnosuch=1\n; autoon=0\nautoon\nhintson=\n', ['hintson']],  // an empty value is a key
  ];
  for (const [text, keys] of taken) {
    const read = P.readSettingsFile(bytes(text));
    assert.equal(read.problem, undefined, JSON.stringify(text));
    assert.equal(read.text, text.replace(/^\ufeff/, ''));
    assert.deepEqual([...P.settingsKeysIn(read.text)], keys, JSON.stringify(text));
  }
  const refused = [
    [bytes(''), 'not a settings file'],
    [bytes('hello'), 'not a settings file'],
    [bytes('[Other]\nsoundon=1\n'), 'not a settings file'],
    [bytes('[Form]\n[Form]\nsoundon=1\n'), 'not a settings file'],  // the reader looks in the first only
    [bytes('soundon=1\n[Form]\n'), 'not a settings file'],
    [bytes('[Form\nsoundon=1\n'), 'not a settings file'],
    [bytes('[Form]\u0000soundon=1'), 'not a text file'],
    [new Uint8Array([0x5b, 0x46, 0x6f, 0x72, 0x6d, 0x5d, 0x0a, 0xe9, 0x3d, 0x31]), 'not a text file (not UTF-8)'],
    [new Uint8Array(P.SETTINGS_LIMIT + 1), 'larger than a settings file can be'],
    [null, 'not a text file'],
  ];
  for (const [input, want] of refused) {
    const read = P.readSettingsFile(input);
    assert.ok(read.problem && read.problem.startsWith(want), `${input && input.length} bytes: ${read.problem}`);
    assert.equal(read.text, undefined);
  }
});

process.exit(failed ? 1 : 0);
