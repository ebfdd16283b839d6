/*
 * Holds sounds as 16-bit PCM and converts them from float samples and to and from WAV bytes. A
 * clip is filled either in its constructor or by its maker on first use; both routes set m_pcm
 * first and then m_made, the flag the accessors test before touching the data. LoadWav reads a
 * file and leaves decoding to ParseWav, which builds a clip from floats, while WriteWav saves what
 * EncodeWav lays out.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {

namespace {

// Atomic because clips may be constructed on several threads. The temporary clip a maker returns
// uses up a serial too; the outer clip keeps its own.
std::atomic<uint64_t> g_nextSerial{1};

// The top byte is widened to unsigned before the shift, because a byte of 128 or more shifted by
// 24 would not fit a signed int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Marks a header whose actual format code sits further on in the fmt chunk.
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// Scaling by 32767 keeps both ends symmetric, so -32768 is never produced. For example 0.5 gives
// 16383.5, which rounds to 16384.
int16_t ToPcm16(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)); }

AudioClip::AudioClip(std::string name, int sampleRate, int channels, const std::vector<float>& samples)
    : m_name(std::move(name)), m_serial(g_nextSerial++) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("audio clip " + m_name + ": 1 or 2 channels");
    if (sampleRate <= 0) throw std::invalid_argument("audio clip " + m_name + ": bad sample rate");
    auto pcm = std::make_shared<ClipPcm>();
    pcm->sampleRate = sampleRate;
    pcm->channels = channels;
    // Drops an incomplete last frame: 7 stereo samples keep 6.
    const size_t n = samples.size() - samples.size() % static_cast<size_t>(channels);
    pcm->samples.resize(n);
    for (size_t i = 0; i < n; ++i) pcm->samples[i] = ToPcm16(samples[i]);
    m_pcm = std::move(pcm);
    // The release store comes last and pairs with the acquire load in Data(), so a thread that
    // sees the flag also sees the samples.
    m_made.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, Maker make)
    : m_name(std::move(name)), m_make(std::move(make)), m_serial(g_nextSerial++) {}

// If the maker throws or yields nothing, call_once stays unspent, which is what allows the next
// use to try again. On success only the shared PCM is kept and the temporary clip goes away.
void AudioClip::MakeNow() const {
    std::call_once(m_once, [this] {
        std::unique_ptr<AudioClip> made = m_make ? m_make() : nullptr;
        if (!made) throw std::runtime_error("audio clip " + m_name + ": nothing made");
        m_pcm = made->Pcm();
        m_made.store(true, std::memory_order_release);
    });
}

std::vector<float> AudioClip::Samples() const {
    const std::vector<int16_t>& kept = Data().samples;
    std::vector<float> out(kept.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = FromPcm16(kept[i]);
    return out;
}

// Counts frames, not samples: 88200 stereo samples at 44100 Hz are 44100 frames, so 1 second.
float AudioClip::Length() const { return static_cast<float>(Frames()) / static_cast<float>(SampleRate()); }

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot open");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        return ParseWav(path.stem().string(), bytes);
    } catch (const std::exception& e) {
        // Adds the path to messages from ParseWav, which knows only the clip's name.
        throw std::runtime_error(path.string() + ": " + e.what());
    }
}

std::unique_ptr<AudioClip> AudioClip::ParseWav(const std::string& name, const std::vector<uint8_t>& b) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        throw std::runtime_error("not a RIFF WAVE file");
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataLen = 0;
    size_t pos = 12;
    // Walks the chunks, skipping unknown ones. Decoding waits until after the loop, so fmt and
    // data may come in either order.
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const size_t len = Le32(chunk + 4);
        const size_t body = pos + 8;
        // The declared length may run past the end of the file; reads are limited to the bytes
        // present. The subtraction cannot wrap, as the loop condition puts body within the file.
        const size_t avail = std::min(len, b.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (avail < 16) throw std::runtime_error("fmt chunk too short");
            format = Le16(chunk + 8);
            channels = Le16(chunk + 10);
            rate = Le32(chunk + 12);
            bits = Le16(chunk + 22);
            // The code read here takes up bytes 24 and 25 of the chunk body, hence at least 26
            // bytes.
            if (format == kFormatExtensible && avail >= 26) format = Le16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = b.data() + body;
            dataLen = avail;  // a truncated file keeps what it has
        }
        // Chunks are padded to an even length: one at 12 with 5 bytes of body ends at 25, and the
        // next starts at 26.
        pos = body + len + (len & 1);
    }
    if (!format) throw std::runtime_error("no fmt chunk");
    if (!data) throw std::runtime_error("no data chunk");
    if (channels != 1 && channels != 2) throw std::runtime_error("only mono or stereo is supported");
    if (rate == 0) throw std::runtime_error("sample rate is 0");
    const bool isFloat = format == kFormatFloat && bits == 32;
    const bool isPcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isPcm) throw std::runtime_error("unsupported sample format " + std::to_string(format) + "/" +
                                                     std::to_string(bits) + " bit");
    const size_t width = bits / 8;
    // Width cannot be zero, since the bit depths were checked above. Bytes short of a whole sample
    // are ignored.
    const size_t count = dataLen / width;
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = data + i * width;
        float v = 0.f;
        if (isFloat) {
            // Going through an integer makes the result independent of the host's byte order and
            // the data's alignment.
            uint32_t u = Le32(s);
            std::memcpy(&v, &u, 4);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1.
            v = (static_cast<int>(s[0]) - 128) / 128.f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(Le16(s)) / 32768.f;
        } else if (bits == 24) {
            int32_t x = s[0] | (s[1] << 8) | (s[2] << 16);
            // Extends the sign of a 24-bit value: 0xFFFFFF becomes -1.
            if (x & 0x800000) x -= 0x1000000;
            v = static_cast<float>(x) / 8388608.f;
        } else {
            // Divided as double, because a float cannot hold all 32 bits exactly.
            v = static_cast<float>(static_cast<int32_t>(Le32(s)) / 2147483648.0);
        }
        samples[i] = v;
    }
    return std::make_unique<AudioClip>(name, static_cast<int>(rate), channels, std::move(samples));
}

std::vector<uint8_t> AudioClip::EncodeWav() const {
    const auto& s = Data().samples;
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8 header bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36. The full header is 44.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, static_cast<uint16_t>(Channels()));
    Put32(out, static_cast<uint32_t>(SampleRate()));
    // Bytes per second: 44100 Hz stereo gives 176400.
    Put32(out, static_cast<uint32_t>(SampleRate() * Channels() * 2));
    Put16(out, static_cast<uint16_t>(Channels() * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t v : s) Put16(out, static_cast<uint16_t>(v));
    return out;
}

void AudioClip::WriteWav(const std::filesystem::path& path) const {
    // Encoded before the file is opened, so a clip that cannot be made does not truncate an
    // existing file.
    const auto bytes = EncodeWav();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(path.string() + ": cannot write");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(path.string() + ": write failed");
}

}  // namespace engine
