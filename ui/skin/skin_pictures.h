// The skin pictures by number, decoded once and shared by every page.
#pragma once

#include <QImage>
#include <QSize>
#include <future>
#include <unordered_map>

namespace kdsp {

class SkinPictures {
  public:
    // The embedded skin PNGs: the small ones decoded at once, the page backgrounds when first
    // asked for (decoding all nine took most of the start-up), except the main page's, which
    // is always shown first: it is decoded on another thread while the windows are built. A picture that is missing or
    // cannot be decoded is left out; whatever uses it then draws nothing.
    static SkinPictures loadBuiltIn();

    // The picture of that number, decoded now if it was not yet, or nullptr when there is
    // none.
    const QImage* picture(int number) const;
    // Its natural size without decoding it; empty when there is no such picture.
    QSize size(int number) const;

    // Adds or replaces a picture (stand-ins in tests, pictures from elsewhere).
    void insert(int number, QImage image);

  private:
    static SkinPictures decodeSmall();
    // Decoded pictures; their addresses stay put as others are added.
    mutable std::unordered_map<int, QImage> pictures_;
    // Embedded pictures not decoded yet, with their natural sizes; one may be on its way
    // from another thread.
    struct Pending {
        QSize size;
        std::shared_future<QImage> decoding;
    };
    mutable std::unordered_map<int, Pending> pending_;
};

}  // namespace kdsp
