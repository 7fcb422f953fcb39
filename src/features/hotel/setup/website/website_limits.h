#pragma once

namespace tandivo::hotel {

// Photos the website's gallery takes; one from the service beyond it stays.
inline constexpr int kMostGalleryPhotos = 12;

} // namespace tandivo::hotel
