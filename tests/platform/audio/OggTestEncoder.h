/*
 * Encodes float samples into an Ogg Vorbis file. Samples go in pieces into the analysis buffer,
 * come back as blocks, become packets and are collected into Ogg pages that are written to the
 * file. The three header packets must come before any audio, and a write of zero frames ends the
 * stream.
 */
#pragma once
// Writes small Ogg Vorbis files for the decoder tests, with libvorbisenc (a test-only dependency).

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace testsupport {

/// Encodes interleaved float samples at quality 0.9 into `path`. Returns false on failure.
inline bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Fails for a channel count or rate the encoder has no setup for. The file is already open at
    // this point, so an empty one stays behind.
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.9f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 12345);
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    // Flushing forces the headers out even if the page is not full, so that audio starts on a
    // fresh page as the format demands.
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
        std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
    }
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // 3000 frames go in as 1024, 1024 and 952, and the next round has n = 0.
        const size_t n = frames - done < 1024 ? frames - done : 1024;
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // Turns interleaved samples into one array per channel: with 2 channels, done
                    // = 1024, i = 0 and c = 1 this reads sample 2049.
                    buffer[c][i] = samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
                }
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op) == 1) {
                ogg_stream_packetin(&os, &op);
                // Gives out a page only when enough data has gathered or the stream ends, so a
                // packet often produces none.
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
                    std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
                    eos = ogg_page_eos(&og) != 0;
                }
            }
        }
        if (n == 0 && !eos) {
            // everything is flushed once the end-of-stream page came out
            while (ogg_stream_flush(&os, &og) != 0) {
                std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
                std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
            }
            eos = true;
        }
    }
    // The block depends on the dsp state, and that on the info, so they are cleared in this order.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing writes out what is still buffered, so a failure here means the file is incomplete.
    return std::fclose(f) == 0;
}

} // namespace testsupport
