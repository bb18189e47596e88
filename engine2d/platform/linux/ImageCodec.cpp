/*
 * Reads PNG and JPEG data from memory into an RGBA Picture, and writes RGBA pixels to PNG or JPEG
 * files. PNG goes through libpng's simplified png_image interface. JPEG goes through libjpeg, with
 * a shared JpegErrors record whose error_exit longjmps back to runJpegDecoder or runJpegEncoder.
 * The public decode and encode functions own the libjpeg state, so they can always destroy it
 * after the jump. Failures are reported through report() and leave the output Picture untouched.
 * Encoded bytes are built fully in memory and then written through a ".part" file renamed over the
 * target.
 */
#include "engine2d/platform/ImageCodec.h"

#include "engine2d/platform/Report.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include <jerror.h>

namespace engine2d::ImageCodec {

namespace {

    void reportError(const char* what, const char* detail) { report("image: %s: %s", what, detail); }

    // Rejects a zero side, a side above kMaxSide or an area above kMaxPixels, and reports the size
    // itself, so callers only need to return false.
    bool sizeAcceptable(const char* what, unsigned long width, unsigned long height)
    {
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide
            || width * height > kMaxPixels) {
            char text[96];
            std::snprintf(text, sizeof text, "picture size %lux%lu refused", width, height);
            reportError(what, text);
            return false;
        }
        return true;
    }

    bool writeFileAtomically(const std::string& path, const unsigned char* data, size_t length)
    {
        // For "shot.png" the bytes go to "shot.png.part", so the target is replaced only by the
        // rename, never left half written.
        std::string temporary = path + ".part";
        FILE* file = std::fopen(temporary.c_str(), "wb");
        if (!file) {
            reportError(path.c_str(), std::strerror(errno));
            return false;
        }
        bool written = std::fwrite(data, 1, length, file) == length;
        // fclose runs even when fwrite came up short, so the handle is always released, and a
        // failed close also counts as a failed write.
        written = (std::fclose(file) == 0) && written;
        if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
            // errno is meaningful only for a failed rename; a failed write or close gets a fixed
            // text, and the partial file is removed either way.
            reportError(path.c_str(), written ? std::strerror(errno) : "write failed");
            std::remove(temporary.c_str());
            return false;
        }
        return true;
    }

    // libjpeg reports fatal errors by calling error_exit, which must not return:
    // it jumps back to the decoder's or encoder's entry point. Everything the jump
    // crosses lives in objects owned by the caller of the function that set the
    // jump, so nothing local is left in an indeterminate state.
    struct JpegErrors {
        // Must stay the first member: info->err points at it, and the callbacks cast that pointer
        // back to the whole record.
        jpeg_error_mgr manager;
        std::jmp_buf jump;
        // Set by jpegEmitMessage and checked by runJpegDecoder after the last scanline.
        bool truncated;
        // Filled by jpegErrorExit or runJpegDecoder; an empty string means the failure was already
        // reported elsewhere, as sizeAcceptable does.
        char message[JMSG_LENGTH_MAX];
    };

    void jpegErrorExit(j_common_ptr info)
    {
        // The cast works only because manager sits at the start of JpegErrors.
        JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
        (*info->err->format_message)(info, errors->message);
        std::longjmp(errors->jump, 1);
    }

    void jpegEmitMessage(j_common_ptr info, int level)
    {
        // Warnings are kept quiet; only a premature end of data matters, because
        // libjpeg pads a cut-off file with grey and calls it a picture.
        if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
            // Decoding goes on to the end; runJpegDecoder turns this flag into a failure
            // afterwards.
            reinterpret_cast<JpegErrors*>(info->err)->truncated = true;
        }
    }

    void installJpegErrors(JpegErrors& errors)
    {
        jpeg_std_error(&errors.manager);
        errors.manager.error_exit = jpegErrorExit;
        errors.manager.emit_message = jpegEmitMessage;
        errors.truncated = false;
        errors.message[0] = '\0';
    }

    struct JpegDecoder {
        jpeg_decompress_struct info;
        JpegErrors errors;
    };

    bool runJpegDecoder(JpegDecoder& decoder, const unsigned char* bytes, size_t length, Picture& picture)
    {
        // error_exit jumps here with value 1, so any libjpeg fatal error makes this function
        // return false, and decodeJpeg then destroys the decoder.
        if (setjmp(decoder.errors.jump)) {
            return false;
        }
        jpeg_create_decompress(&decoder.info);
        jpeg_mem_src(&decoder.info, bytes, static_cast<unsigned long>(length));
        jpeg_read_header(&decoder.info, TRUE);
        if (!sizeAcceptable("JPEG", decoder.info.image_width, decoder.info.image_height)) {
            return false;
        }
        // Four bytes per pixel out of libjpeg matches the Picture layout, so rows can be read
        // straight into picture.rgba.
        decoder.info.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&decoder.info);
        picture.width = static_cast<int>(decoder.info.output_width);
        picture.height = static_cast<int>(decoder.info.output_height);
        picture.hasAlpha = false;
        picture.rgba.resize(size_t(picture.width) * picture.height * 4);
        // Rows are tightly packed: with width 640 each row is 2560 bytes, and scanline 10 starts
        // at byte 25600.
        size_t rowLength = size_t(picture.width) * 4;
        while (decoder.info.output_scanline < decoder.info.output_height) {
            JSAMPROW row = picture.rgba.data() + rowLength * decoder.info.output_scanline;
            jpeg_read_scanlines(&decoder.info, &row, 1);
        }
        jpeg_finish_decompress(&decoder.info);
        if (decoder.errors.truncated) {
            // Overwrites any earlier text so decodeJpeg reports the truncation instead of dropping
            // the picture silently.
            std::strcpy(decoder.errors.message, "premature end of data");
            return false;
        }
        return true;
    }

    // Compressed bytes go into a vector owned by the encoder record, in chunks.
    struct JpegEncoder {
        jpeg_compress_struct info;
        JpegErrors errors;
        jpeg_destination_mgr destination;
        // libjpeg fills this buffer; its contents are appended to output either when it is full or
        // when compression ends.
        unsigned char chunk[16384];
        std::vector<unsigned char> output;
    };

    JpegEncoder* encoderOf(j_compress_ptr info) { return static_cast<JpegEncoder*>(info->client_data); }

    void startJpegOutput(j_compress_ptr info)
    {
        JpegEncoder* encoder = encoderOf(info);
        encoder->destination.next_output_byte = encoder->chunk;
        encoder->destination.free_in_buffer = sizeof encoder->chunk;
    }

    boolean flushJpegChunk(j_compress_ptr info)
    {
        JpegEncoder* encoder = encoderOf(info);
        // empty_output_buffer is called only when the buffer is full, so the whole chunk is
        // appended regardless of free_in_buffer.
        encoder->output.insert(encoder->output.end(), encoder->chunk, encoder->chunk + sizeof encoder->chunk);
        startJpegOutput(info);
        return TRUE;
    }

    void finishJpegOutput(j_compress_ptr info)
    {
        JpegEncoder* encoder = encoderOf(info);
        // Only the filled part of the last chunk is kept: a 40000-byte result is two full chunks
        // of 16384 plus 7232 bytes here.
        size_t used = sizeof encoder->chunk - encoder->destination.free_in_buffer;
        encoder->output.insert(encoder->output.end(), encoder->chunk, encoder->chunk + used);
    }

    bool runJpegEncoder(JpegEncoder& encoder, int width, int height, const unsigned char* rgba, int quality)
    {
        // Any fatal libjpeg error during compression returns false here; encodeJpeg destroys the
        // encoder and reports the message.
        if (setjmp(encoder.errors.jump)) {
            return false;
        }
        jpeg_create_compress(&encoder.info);
        encoder.destination.init_destination = startJpegOutput;
        encoder.destination.empty_output_buffer = flushJpegChunk;
        encoder.destination.term_destination = finishJpegOutput;
        encoder.info.dest = &encoder.destination;
        encoder.info.image_width = static_cast<JDIMENSION>(width);
        encoder.info.image_height = static_cast<JDIMENSION>(height);
        encoder.info.input_components = 4;
        // The colour space is set before jpeg_set_defaults, because libjpeg picks its defaults
        // from in_color_space.
        encoder.info.in_color_space = JCS_EXT_RGBA;
        jpeg_set_defaults(&encoder.info);
        jpeg_set_quality(&encoder.info, quality, TRUE);
        jpeg_start_compress(&encoder.info, TRUE);
        size_t rowLength = size_t(width) * 4;
        while (encoder.info.next_scanline < encoder.info.image_height) {
            // libjpeg takes rows as non-const but only reads them.
            JSAMPROW row = const_cast<unsigned char*>(rgba + rowLength * encoder.info.next_scanline);
            jpeg_write_scanlines(&encoder.info, &row, 1);
        }
        jpeg_finish_compress(&encoder.info);
        return true;
    }

    bool encoderArgumentsValid(const std::string& path, int width, int height, const unsigned char* pixels)
    {
        // Any missing buffer or out-of-range side is refused before libpng or libjpeg sees it.
        if (!pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
            reportError(path.c_str(), "nothing to save (empty picture)");
            return false;
        }
        return true;
    }

} // namespace

bool isPng(const unsigned char* bytes, size_t length)
{
    // Compares the full 8-byte PNG signature.
    return bytes && length >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

bool isJpeg(const unsigned char* bytes, size_t length)
{
    // A JPEG starts with the FF D8 start marker followed by the FF of the next marker.
    return bytes && length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool decode(const unsigned char* bytes, size_t length, Picture& out)
{
    // PNG is tried first; data that matches neither signature is reported and refused.
    if (isPng(bytes, length)) {
        return decodePng(bytes, length, out);
    }
    if (isJpeg(bytes, length)) {
        return decodeJpeg(bytes, length, out);
    }
    reportError("decode", "neither PNG nor JPEG data");
    return false;
}

bool decodePng(const unsigned char* bytes, size_t length, Picture& out)
{
    if (!isPng(bytes, length)) {
        reportError("PNG", "not PNG data");
        return false;
    }
    png_image image;
    // libpng's simplified API requires a zeroed png_image with its version set before the read
    // begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, length)) {
        reportError("PNG", image.message);
        return false;
    }
    if (!sizeAcceptable("PNG", image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    // Taken from the file's own format before format is overwritten, so it says whether the source
    // had alpha, even though the output is always RGBA.
    picture.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    // With RGBA format and no row stride the buffer is width*height*4: a 100x50 image needs 20000
    // bytes.
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        reportError("PNG", image.message);
        return false;
    }
    // out changes only on success; every failure above leaves the caller's Picture as it was.
    out = std::move(picture);
    return true;
}

bool decodeJpeg(const unsigned char* bytes, size_t length, Picture& out)
{
    if (!isJpeg(bytes, length)) {
        reportError("JPEG", "not JPEG data");
        return false;
    }
    JpegDecoder decoder {};
    // The error manager must be attached before jpeg_create_decompress, because creation can
    // already raise errors.
    decoder.info.err = &decoder.errors.manager;
    installJpegErrors(decoder.errors);
    Picture picture;
    bool decoded = runJpegDecoder(decoder, bytes, length, picture);
    // Runs after both normal return and longjmp, so libjpeg memory is released on every path.
    jpeg_destroy_decompress(&decoder.info);
    if (!decoded) {
        // An empty message means the failure was already reported, as for a refused size.
        if (decoder.errors.message[0]) {
            reportError("JPEG", decoder.errors.message);
        }
        return false;
    }
    out = std::move(picture);
    return true;
}

bool encodePng(
    const std::string& path, int width, int height, const unsigned char* rgbaPixels, bool keepAlpha)
{
    if (!encoderArgumentsValid(path, width, height, rgbaPixels)) {
        return false;
    }
    std::vector<unsigned char> rgb;
    const unsigned char* source = rgbaPixels;
    if (!keepAlpha) {
        // Without alpha each pixel is cut to three bytes: 2x1 pixels become 6 bytes from 8.
        size_t count = size_t(width) * height;
        rgb.resize(count * 3);
        for (size_t i = 0; i < count; ++i) {
            std::memcpy(&rgb[i * 3], &rgbaPixels[i * 4], 3);
        }
        source = rgb.data();
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = keepAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t length = 0;
    // The first call, with no buffer, only computes the encoded length; the second fills a buffer
    // of that size.
    if (!png_image_write_to_memory(&image, nullptr, &length, 0, source, 0, nullptr)) {
        reportError(path.c_str(), image.message);
        return false;
    }
    std::vector<unsigned char> encoded(length);
    if (!png_image_write_to_memory(&image, encoded.data(), &length, 0, source, 0, nullptr)) {
        reportError(path.c_str(), image.message);
        return false;
    }
    return writeFileAtomically(path, encoded.data(), length);
}

bool encodeJpeg(const std::string& path, int width, int height, const unsigned char* rgbaPixels, int quality)
{
    if (!encoderArgumentsValid(path, width, height, rgbaPixels)) {
        return false;
    }
    JpegEncoder encoder {};
    encoder.info.err = &encoder.errors.manager;
    // encoderOf reads this pointer inside the destination callbacks, so it must be set before
    // runJpegEncoder starts.
    encoder.info.client_data = &encoder;
    installJpegErrors(encoder.errors);
    // Quality is clamped, so 0 becomes 1 and 150 becomes 100.
    bool encoded = runJpegEncoder(encoder, width, height, rgbaPixels, std::clamp(quality, 1, 100));
    jpeg_destroy_compress(&encoder.info);
    if (!encoded) {
        reportError(path.c_str(), encoder.errors.message);
        return false;
    }
    return writeFileAtomically(path, encoder.output.data(), encoder.output.size());
}

} // namespace engine2d::ImageCodec
