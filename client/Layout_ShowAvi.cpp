// The animation resource "SHOWAVI": a RIFF AVI of 31 uncompressed frames, 145 × 5 pixels of
// 16-bit colour (RGB 5-5-5), 83,333 µs per frame, with an index. The file keeps the resource's
// size of 66,524 bytes: a JUNK chunk between the header list and the frames pads it, as AVI
// writers align the frame data. The frames show an orange block running along a white strip.
// Built once, on first use.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/TfrmProdCombinado.h"

namespace {

constexpr std::uint32_t kWidth = 145;
constexpr std::uint32_t kHeight = 5;
constexpr std::uint32_t kFrames = 31;
constexpr std::uint32_t kMicroSecondsPerFrame = 83333;
constexpr std::uint32_t kBitsPerPixel = 16;
constexpr std::uint32_t kRowBytes = (kWidth * kBitsPerPixel / 8 + 3) / 4 * 4;  // DIB rows: 4-byte aligned
constexpr std::uint32_t kFrameBytes = kRowBytes * kHeight;
constexpr std::uint32_t kResourceBytes = 66524;

constexpr std::uint32_t kAvihBytes = 56;
constexpr std::uint32_t kStrhBytes = 56;
constexpr std::uint32_t kStrfBytes = 40;
constexpr std::uint32_t kHdrlBytes = 4 + (8 + kAvihBytes) + (12 + (8 + kStrhBytes) + (8 + kStrfBytes));
constexpr std::uint32_t kMoviBytes = 4 + kFrames * (8 + kFrameBytes);
constexpr std::uint32_t kIdx1Bytes = kFrames * 16;
constexpr std::uint32_t kUnpaddedBytes = 12 + (8 + kHdrlBytes) + (8 + kMoviBytes) + (8 + kIdx1Bytes);
constexpr std::uint32_t kJunkBytes = kResourceBytes - kUnpaddedBytes - 8;
static_assert(kUnpaddedBytes + 8 <= kResourceBytes && kJunkBytes % 2 == 0);

constexpr std::uint32_t AVIF_HASINDEX = 0x10;
constexpr std::uint32_t AVIIF_KEYFRAME = 0x10;

constexpr std::uint16_t Rgb555(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<std::uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}
constexpr std::uint16_t kOrange = Rgb555(0xCC, 0x5B, 0x2C);
constexpr std::uint16_t kWhite = Rgb555(0xFF, 0xFF, 0xFF);
constexpr std::uint32_t kBlockWidth = 25;

class RiffWriter {
public:
    void u16(std::uint16_t v) {
        for (int i = 0; i < 2; ++i) m_bytes += static_cast<char>(v >> (8 * i));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) m_bytes += static_cast<char>(v >> (8 * i));
    }
    void fourcc(std::string_view code) { m_bytes.append(code.substr(0, 4)); }
    void chunk(std::string_view code, std::uint32_t size) {
        fourcc(code);
        u32(size);
    }
    void list(std::string_view type, std::uint32_t size) {
        chunk("LIST", size);
        fourcc(type);
    }
    void zeros(std::uint32_t count) { m_bytes.append(count, '\0'); }
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

void WriteMainHeader(RiffWriter& w) {
    w.chunk("avih", kAvihBytes);
    w.u32(kMicroSecondsPerFrame);
    w.u32(static_cast<std::uint32_t>(std::uint64_t{kFrameBytes} * 1000000 / kMicroSecondsPerFrame));
    w.u32(0);  // padding granularity
    w.u32(AVIF_HASINDEX);
    w.u32(kFrames);
    w.u32(0);  // initial frames
    w.u32(1);  // streams
    w.u32(kFrameBytes);
    w.u32(kWidth);
    w.u32(kHeight);
    w.zeros(16);  // reserved
}

void WriteStreamHeaders(RiffWriter& w) {
    w.list("strl", 4 + (8 + kStrhBytes) + (8 + kStrfBytes));
    w.chunk("strh", kStrhBytes);
    w.fourcc("vids");
    w.fourcc("DIB ");
    w.u32(0);                      // flags
    w.u16(0);                      // priority
    w.u16(0);                      // language
    w.u32(0);                      // initial frames
    w.u32(kMicroSecondsPerFrame);  // scale / rate = seconds per frame
    w.u32(1000000);
    w.u32(0);  // start
    w.u32(kFrames);
    w.u32(kFrameBytes);
    w.u32(0xFFFFFFFFu);  // quality: default
    w.u32(0);            // sample size: varies
    w.u16(0);
    w.u16(0);
    w.u16(static_cast<std::uint16_t>(kWidth));
    w.u16(static_cast<std::uint16_t>(kHeight));

    w.chunk("strf", kStrfBytes);  // BITMAPINFOHEADER
    w.u32(kStrfBytes);
    w.u32(kWidth);
    w.u32(kHeight);  // positive: rows bottom-up
    w.u16(1);        // planes
    w.u16(static_cast<std::uint16_t>(kBitsPerPixel));
    w.u32(0);  // BI_RGB: uncompressed
    w.u32(kFrameBytes);
    w.zeros(16);  // resolution and palette counts
}

void WriteFrame(RiffWriter& w, std::uint32_t frame) {
    const std::uint32_t blockLeft = frame * (kWidth - kBlockWidth) / (kFrames - 1);
    w.chunk("00db", kFrameBytes);
    for (std::uint32_t row = 0; row < kHeight; ++row) {
        for (std::uint32_t x = 0; x < kWidth; ++x)
            w.u16(x >= blockLeft && x < blockLeft + kBlockWidth ? kOrange : kWhite);
        w.zeros(kRowBytes - kWidth * 2);
    }
}

std::string BuildAvi() {
    RiffWriter w;
    w.chunk("RIFF", kResourceBytes - 8);
    w.fourcc("AVI ");
    w.list("hdrl", kHdrlBytes);
    WriteMainHeader(w);
    WriteStreamHeaders(w);
    w.chunk("JUNK", kJunkBytes);
    w.zeros(kJunkBytes);
    w.list("movi", kMoviBytes);
    for (std::uint32_t frame = 0; frame < kFrames; ++frame) WriteFrame(w, frame);
    w.chunk("idx1", kIdx1Bytes);
    for (std::uint32_t frame = 0; frame < kFrames; ++frame) {
        w.fourcc("00db");
        w.u32(AVIIF_KEYFRAME);
        w.u32(4 + frame * (8 + kFrameBytes));  // from the "movi" type code
        w.u32(kFrameBytes);
    }
    return w.take();
}

}  // namespace

const std::string& TfrmProdCombinado::SHOWAVI() {
    static const std::string avi = BuildAvi();
    return avi;
}
