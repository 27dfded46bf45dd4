// The fold's bands, which the stamp paints by, against the plane worked out the long way
// (plane_oracle.h): every row of a band lands where its pieces say, and a rectangle up to 20
// rows tall takes three bands at most.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "plane_oracle.h"
#include "shell/editor_state.h"
#include "tile/plane_fold.h"

namespace {

// Where each pixel of plane row y + r, from x on, lands by the band's pieces moved r rows
// on; none for a pixel that no piece takes.
std::vector<std::optional<PlanePoint>> LandedByBand(const TileBand& band, int length, int r) {
    std::vector<std::optional<PlanePoint>> landed(size_t(length), std::nullopt);
    for (int k = 0; k < band.count; ++k) {
        const TileRun& piece = band.pieces[k];
        for (int n = 0; n < piece.length; ++n) {
            const int along = piece.step * n, across = piece.across * r;
            landed[size_t(piece.offset + n)] = piece.vertical
                                                   ? PlanePoint{piece.x + across, piece.y + along}
                                                   : PlanePoint{piece.x + along, piece.y + across};
        }
    }
    return landed;
}

TEST(PlaneFold, EveryRowOfABandLandsWhereItsPiecesSay) {
    std::mt19937 random(40);
    for (int16_t repeat = NoRepeat; repeat <= MirrorRepeat; ++repeat)
        for (int16_t symmetry = NoSymmetry; symmetry <= EightWaySymmetry; ++symmetry) {
            editor.repeatLayout = repeat;
            editor.symmetry = symmetry;
            for (int trial = 0; trial < 200; ++trial) {
                const int width = 1 + int(random() % 20), height = 1 + int(random() % 20);
                // From anywhere a point can be moved to, so that rows come onto the tile and
                // leave it, and cross every seam.
                const int left = int(random() % 60) - 20, top = int(random() % 60) - 20;
                for (int image = 0; image < SymmetryImageCount(); ++image) {
                    SCOPED_TRACE(::testing::Message()
                                 << "repeat " << repeat << ", symmetry " << symmetry << ", image "
                                 << image << ", " << width << "x" << height << " from " << left
                                 << "," << top);
                    int bands = 0;
                    for (int j = 0; j < height; ++bands) {
                        const TileBand band =
                            FoldPlaneBand(image, left, top + j, width, height - j);
                        ASSERT_GE(band.rows, 1);
                        ASSERT_LE(band.rows, height - j);
                        for (int r = 0; r < band.rows; ++r) {
                            const auto landed = LandedByBand(band, width, r);
                            for (int i = 0; i < width; ++i) {
                                const PlanePoint shown = WithMirrorImages(
                                    symmetry, {left + i, top + j + r})[size_t(image)];
                                ASSERT_EQ(landed[size_t(i)], TileUnder(repeat, shown.x, shown.y))
                                    << "row " << j + r << ", pixel " << i;
                            }
                        }
                        j += band.rows;
                    }
                    EXPECT_LE(bands, 3);
                }
            }
        }
}

} // namespace
