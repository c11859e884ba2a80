// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Morvelle developers

#include "canvas.h"

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace art {

namespace {
[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "artwork: %s\n", qPrintable(what));
    std::exit(1);
}
} // namespace

QImage canvas(int w, int h, int scale, QColor field)
{
    QImage img(w * scale, h * scale, QImage::Format_RGB32);
    img.fill(field);
    return img;
}

void beginPainting(QPainter &p, QImage &img, int scale)
{
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
}

QTransform fitUniform(const QRectF &src, const QRectF &dst)
{
    const qreal s = std::min(dst.width() / src.width(), dst.height() / src.height());
    QTransform t;
    t.translate(dst.center().x(), dst.center().y());
    t.scale(s, s);
    t.translate(-src.center().x(), -src.center().y());
    return t;
}

QTransform fitExact(const QRectF &src, const QRectF &dst)
{
    QTransform t;
    t.translate(dst.left(), dst.top());
    t.scale(dst.width() / src.width(), dst.height() / src.height());
    t.translate(-src.left(), -src.top());
    return t;
}

QPainterPath textPath(const QFont &font, const QString &text)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

QFont requireFont(const QString &family, int weight, qreal pixelSize)
{
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    font.setPixelSize(int(pixelSize));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    const QFontInfo info(font);
    if (info.family() != family)
        fail(QStringLiteral("font \"%1\" is not installed (got \"%2\")").arg(family, info.family()));
    return font;
}

void saveJpeg(const QImage &img, const QString &path)
{
    // libjpeg directly rather than QImageWriter: Qt halves the colour resolution (4:2:0),
    // which smears the coloured edges; here every channel keeps full resolution (4:4:4).
    // Quality 100: the flat fields, and the pink just under the rank lettering, decode flat.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c)
        cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    saveBytes(bytes, path);
}

void savePng(const QImage &img, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(img))
        fail(path + QStringLiteral(": ") + writer.errorString());
    saveBytes(bytes, path);
}

void saveBytes(const QByteArray &bytes, const QString &path)
{
    // An unchanged file keeps its time stamp, so the program's resources are not rebuilt
    // for nothing; a changed one is replaced in one step, so a build that compiles the
    // resources at the same time never reads a half-written picture.
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(path + QStringLiteral(": ") + file.errorString());
}

} // namespace art
