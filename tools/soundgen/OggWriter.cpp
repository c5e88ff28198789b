/*
 * Encodes mono samples to a file and reports failure through the return value and `error`. For
 * Ogg, samples go through the Vorbis analysis into packets, packets into pages, and pages into a
 * temporary file that takes the target's name only once it is written and closed. The encoder
 * structs depend on one another, so they are set up from the info outwards and cleared in reverse.
 * The WAV path is a single libsndfile call that writes straight to the target.
 */
#include "OggWriter.h"

#include <ogg/ogg.h>
#include <sndfile.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace soundgen {

namespace {

// FNV-1a of the file's base name: stable across runs and machines.
int SerialFor(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    // Dropping the top bit keeps the serial non-negative as an int.
    return static_cast<int>(h & 0x7fffffff);
}

// With `flush`, a partly filled page is forced out too; without it, libogg releases a page only
// when enough data has gathered. Stops at the first short write.
bool WritePages(std::FILE* f, ogg_stream_state& os, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page)) {
        if (std::fwrite(page.header, 1, page.header_len, f) != std::size_t(page.header_len) ||
            std::fwrite(page.body, 1, page.body_len, f) != std::size_t(page.body_len))
            return false;
    }
    return true;
}

}  // namespace

bool WriteOgg(const std::string& path, const Buffer& samples, int rate, float quality, std::string& error) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        error = "the Vorbis encoder refused " + std::to_string(rate) + " Hz";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "cirrus soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, SerialFor(path));

    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f != nullptr;
    if (ok) {
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
        ogg_stream_packetin(&os, &header);
        ogg_stream_packetin(&os, &comments);
        ogg_stream_packetin(&os, &codebooks);
        // Flushing here makes the audio start on a fresh page, as the Vorbis mapping for Ogg
        // requires.
        ok = WritePages(f, os, true);

        const std::size_t chunk = 1024;
        std::size_t at = 0;
        bool ended = false;
        while (ok && !ended) {
            // 2500 samples go in as 1024, 1024 and 452; the next round finds n == 0 and ends the
            // stream. An empty buffer goes there at once.
            std::size_t n = std::min(chunk, samples.size() - at);
            if (n == 0) {
                vorbis_analysis_wrote(&vd, 0);  // end of stream: flushes the last blocks
                ended = true;
            } else {
                float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
                std::copy(samples.begin() + at, samples.begin() + at + n, buffer[0]);
                vorbis_analysis_wrote(&vd, static_cast<int>(n));
                at += n;
            }
            while (vorbis_analysis_blockout(&vd, &vb) == 1) {
                vorbis_analysis(&vb, nullptr);
                vorbis_bitrate_addblock(&vb);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                    ogg_stream_packetin(&os, &packet);
                    // After a failed write the packets are still drained, but nothing more is
                    // written.
                    ok = ok && WritePages(f, os, false);
                }
            }
        }
        ok = ok && WritePages(f, os, true);
        // fclose stands first so that it runs even after a failure; buffered data may only hit a
        // full disk here.
        ok = (std::fclose(f) == 0) && ok;
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // An existing file at `path` is still untouched at this point.
    if (!ok) {
        std::remove(tmp.c_str());
        error = "cannot write " + path;
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) error = "cannot replace " + path + ": " + ec.message();
    return !ec;
}

bool WriteWav(const std::string& path, const Buffer& samples, int rate, std::string& error) {
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        error = "cannot write " + path + ": " + sf_strerror(nullptr);
        return false;
    }
    // Makes samples beyond ±1 saturate in the 16-bit conversion instead of wrapping round.
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    bool ok = sf_writef_float(f, samples.data(), sf_count_t(samples.size())) == sf_count_t(samples.size());
    sf_close(f);
    if (!ok) error = "short write to " + path;
    return ok;
}

}  // namespace soundgen
