/*
 * Builds the coin by stacking shapes from back to front: a dark disc, a smaller lit face, the
 * embossed ring and star, then the gloss. Apart from the one-pixel margin, measures are fractions
 * of the picture size, so the proportions hold when it changes.
 */
#include "tools/atlas_baker/CoinArt.h"

#include "tools/atlas_baker/Gloss.h"
#include "tools/atlas_baker/Palette.h"
#include "tools/imaging/Paint.h"

namespace tools {

Image paintCoin(const Palette& palette, int size) {
    Image image(size, size);
    float s = static_cast<float>(size);
    Point c{s * 0.5f, s * 0.5f};
    float radius = s * 0.5f - 1.0f;
    Rgba gold = palette.color("gold");
    Rgba dark = palette.color("gold_dark");
    fill(image, circle(c, radius), dark);
    fill(image, circle(c, radius * 0.88f),
         radialGradient({c.x - radius * 0.3f, c.y - radius * 0.35f}, radius * 1.5f,
                        palette.color("gold_light"), gold));
    // The embossed face: an inner ring and a star with a darker lower edge.
    fill(image, outline(circle(c, radius * 0.68f), s * 0.035f), withAlpha(dark, 0.55f));
    // Drawn first and 2.5% of the size lower, 2.4 pixels at size 96, so the light star leaves just
    // its lower edges showing.
    fill(image, star({c.x, c.y + s * 0.025f}, radius * 0.46f, radius * 0.2f, 5),
         withAlpha(dark, 0.7f));
    fill(image, star(c, radius * 0.46f, radius * 0.2f, 5),
         shade(palette.color("gold_light"), 0.35f));
    paintSphereGloss(image, c, radius * 0.88f, shade(gold, 0.4f));
    return image;
}

}  // namespace tools
