// Just enough PNG for the site's icons: reads the 8-bit RGBA pictures the headless host
// writes, cuts a square out, scales it down by area averaging and writes it again.
import { deflateSync, inflateSync } from "node:zlib";

const SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// {width, height, rgba} of a PNG file's bytes; `name` is for the errors.
export function decodePng(bytes, name) {
  if (!bytes.subarray(0, 8).equals(SIGNATURE)) throw new Error(name + ": not a PNG file");
  let width = 0, height = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 6 || body[12] !== 0)
        throw new Error(name + ": only 8-bit RGBA pictures without interlacing are read");
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * 4;
  if (!width || raw.length !== height * (stride + 1)) throw new Error(name + ": damaged picture data");
  const rgba = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rgba.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? rgba.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= 4 ? out[i - 4] : 0, b = up[i], c = i >= 4 ? up[i - 4] : 0;
      let p = line[i];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(name + ": unknown row filter " + filter);
      out[i] = p & 0xff;
    }
  }
  return { width, height, rgba };
}

export function encodePng({ width, height, rgba }) {
  const stride = width * 4;
  const raw = Buffer.alloc(height * (stride + 1));
  for (let y = 0; y < height; ++y) rgba.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, "latin1");
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])));
    return Buffer.concat([head, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([SIGNATURE, chunk("IHDR", ihdr), chunk("IDAT", deflateSync(raw, { level: 9 })),
                        chunk("IEND", Buffer.alloc(0))]);
}

// The square (x, y, side) of a picture scaled to size x size, each output pixel the average
// of the source pixels under it.
export function squareIcon(picture, x, y, side, size) {
  const rgba = Buffer.alloc(size * size * 4);
  const scale = side / size;
  for (let oy = 0; oy < size; ++oy) {
    for (let ox = 0; ox < size; ++ox) {
      const x0 = Math.floor(x + ox * scale), x1 = Math.max(x0 + 1, Math.floor(x + (ox + 1) * scale));
      const y0 = Math.floor(y + oy * scale), y1 = Math.max(y0 + 1, Math.floor(y + (oy + 1) * scale));
      const sum = [0, 0, 0, 0];
      for (let sy = y0; sy < y1; ++sy)
        for (let sx = x0; sx < x1; ++sx)
          for (let c = 0; c < 4; ++c) sum[c] += picture.rgba[(sy * picture.width + sx) * 4 + c];
      const n = (x1 - x0) * (y1 - y0);
      for (let c = 0; c < 4; ++c) rgba[(oy * size + ox) * 4 + c] = Math.round(sum[c] / n);
    }
  }
  return { width: size, height: size, rgba };
}
