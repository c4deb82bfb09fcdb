// The skin pictures by number, decoded once and shared by every page.
#pragma once

#include <QImage>
#include <unordered_map>

namespace kdsp {

class SkinPictures {
  public:
    // Decodes every embedded skin PNG. A picture that is missing or cannot be decoded is
    // left out; whatever uses it then draws nothing.
    static SkinPictures loadBuiltIn();

    // The picture of that number, or nullptr when there is none.
    const QImage* picture(int number) const;

    // Adds or replaces a picture (stand-ins in tests, pictures from elsewhere).
    void insert(int number, QImage image);

  private:
    std::unordered_map<int, QImage> pictures_;
};

}  // namespace kdsp
