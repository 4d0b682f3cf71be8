#include <set>

#include "ContentFixture.h"
#include "content/ContentTextures.h"
#include "platform/render/GlTextureCache.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"

namespace {

class ContentTextureNames : public ContentTest, public ::testing::WithParamInterface<std::string> {};

// Texture names of every renderer and image of the scene, inactive ones included.
std::set<std::string> namedTextures(eng::Engine& engine) {
    std::set<std::string> names;
    for (eng::GameObject* root : engine.roots()) {
        for (eng::Renderer* r : root->getComponentsInChildren<eng::Renderer>(true))
            for (const auto& m : r->sharedMaterials())
                if (m)
                    for (const auto& [property, texture] : m->textures())
                        if (!texture.empty()) names.insert(texture);
        for (eng::Image* image : root->getComponentsInChildren<eng::Image>(true))
            if (!image->sprite().empty()) names.insert(image->sprite());
    }
    return names;
}

}  // namespace

// A level names only textures the renderer can make: none is drawn plain white
// for want of a generator, on any screen of the run.
TEST_P(ContentTextureNames, EveryNamedTextureIsRegistered) {
    ASSERT_TRUE(engine.loadSceneNow(GetParam()));
    frames(200);  // the run has started: the car, traffic and HUD exist
    const std::set<std::string> names = namedTextures(engine);
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) EXPECT_TRUE(eng::GlTextureCache::hasTexture(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ContentTextureNames, ::testing::ValuesIn(content::levelNames()),
                         [](const auto& info) { return info.param; });

// The interface pictures are transparent around their shapes and the tinted
// scenery textures light enough for their material colour to show; the
// ground and the ticker keep colours of their own.
TEST(ContentTextures, PicturesAreCutOutAndTintsStayLight) {
    content::ContentTextures::registerAll();
    const std::set<std::string> coloured{"asphalt", "road", "grass", "sand", "snow", "water", "stripes", "billboard_ticker"};
    for (const std::string& name : content::ContentTextures::names()) {
        const eng::TextureImage img = eng::GlTextureCache::generate(name);
        ASSERT_FALSE(img.empty()) << name;
        std::size_t shown = 0;
        double light = 0;
        for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
            shown += img.rgba[i + 3] > 0;
            light += (img.rgba[i] + img.rgba[i + 1] + img.rgba[i + 2]) / (3.0 * 255);
        }
        const std::size_t pixels = img.rgba.size() / 4;
        if (!img.repeat) {
            // Interface pictures: clear at the corner, a shape inside.
            EXPECT_EQ(img.rgba[3], 0) << name;
            EXPECT_GT(shown, pixels / 10) << name;
        } else if (!coloured.count(name)) {
            EXPECT_GT(light / static_cast<double>(pixels), 0.7) << name << ": tinted by its material";
        }
    }
}
