// Text for the browser's storage, exact both ways: the game's bytes become a
// JavaScript string and back unchanged, NUL and any damaged byte included.
// Valid UTF-8 reads as its characters, so a sound record is stored as plain
// text. A lone surrogate is written as its three bytes (WTF-8) and read back
// as the lone surrogate. Any other byte that is not UTF-8 is kept as the lone
// surrogate U+DC00 + byte (U+DC80 to U+DCFF), and such a surrogate is
// written back as that byte. Bytes -> string -> bytes is always the identity;
// string -> bytes -> string is too, except for strings that already hold a
// lone U+DC80 to U+DCFF (which no encoder of ours writes).
Module.hopStorageText = (function () {
  // One character (or escaped byte) read at `i`: [code units, bytes taken].
  function readAt(bytes, i) {
    var b = bytes[i];
    if (b < 0x80) return [[b], 1];
    var length = b >= 0xc2 && b <= 0xdf ? 2 : b >= 0xe0 && b <= 0xef ? 3 : b >= 0xf0 && b <= 0xf4 ? 4 : 0;
    if (length && i + length <= bytes.length) {
      var code = length === 2 ? b & 0x1f : length === 3 ? b & 0x0f : b & 0x07;
      var ok = true;
      for (var k = 1; k < length; ++k) {
        var c = bytes[i + k];
        if ((c & 0xc0) !== 0x80) ok = false;
        code = (code << 6) | (c & 0x3f);
      }
      var shortest = length === 2 ? 0x80 : length === 3 ? 0x800 : 0x10000;
      if (ok && code >= shortest && code <= 0x10ffff) {
        if (code >= 0x10000) {
          code -= 0x10000;
          return [[0xd800 + (code >> 10), 0xdc00 + (code & 0x3ff)], length];
        }
        // A surrogate's three bytes: kept as the lone surrogate, except the
        // ones that stand for escaped bytes.
        if (!(code >= 0xdc80 && code <= 0xdcff)) return [[code], length];
      }
    }
    return [[0xdc00 + b], 1];
  }

  function fromBytes(bytes) {
    // Read left to right, then undo pairs: a lone high surrogate followed by
    // a low one would read back as a pair, so its bytes are escaped instead.
    var pieces = [];
    for (var i = 0; i < bytes.length; ) {
      var read = readAt(bytes, i);
      pieces.push({units: read[0], start: i, length: read[1]});
      i += read[1];
    }
    var units = [];
    for (var p = pieces.length - 1; p >= 0; --p) {
      var piece = pieces[p];
      var u = piece.units;
      var next = units.length ? units[units.length - 1] : -1;
      if (u.length === 1 && u[0] >= 0xd800 && u[0] <= 0xdbff && next >= 0xdc00 && next <= 0xdfff) {
        for (var k = piece.length - 1; k >= 0; --k) units.push(0xdc00 + bytes[piece.start + k]);
      } else {
        for (var j = u.length - 1; j >= 0; --j) units.push(u[j]);
      }
    }
    units.reverse();
    var text = "";
    for (var s = 0; s < units.length; s += 8192) text += String.fromCharCode.apply(null, units.slice(s, s + 8192));
    return text;
  }

  function toBytes(text) {
    var out = [];
    for (var i = 0; i < text.length; ++i) {
      var c = text.charCodeAt(i);
      if (c >= 0xd800 && c <= 0xdbff && i + 1 < text.length) {
        var d = text.charCodeAt(i + 1);
        if (d >= 0xdc00 && d <= 0xdfff) {
          var code = 0x10000 + ((c - 0xd800) << 10) + (d - 0xdc00);
          out.push(0xf0 | (code >> 18), 0x80 | ((code >> 12) & 0x3f), 0x80 | ((code >> 6) & 0x3f), 0x80 | (code & 0x3f));
          ++i;
          continue;
        }
      }
      if (c >= 0xdc80 && c <= 0xdcff) out.push(c - 0xdc00);
      else if (c < 0x80) out.push(c);
      else if (c < 0x800) out.push(0xc0 | (c >> 6), 0x80 | (c & 0x3f));
      else out.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 0x3f), 0x80 | (c & 0x3f));
    }
    return new Uint8Array(out);
  }

  return {fromBytes: fromBytes, toBytes: toBytes};
})();
