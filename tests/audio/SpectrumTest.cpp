/*
 * Checks the spectrum view, which reads a source's spectrum and waveform each frame, shapes and
 * colours a row of bars from them and logs one chosen value. MakeView sets up the view while
 * inactive, because the bars are made on activation from the template and the sample count. The
 * tests then play a sine whose frequency falls exactly on bin 40, so the height of the peak is
 * known, and compare bars and log line with the view's own arrays.
 */
#include <gtest/gtest.h>

#include <charconv>

#include "../engine/AudioFixture.h"
#include "audio/Spectrum.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace audio;

using engine::GameObject;

namespace {
// Bin 40 of a 1024-value spectrum at 48000 Hz.
constexpr double kBin40Hz = 40.0 * 24000.0 / 1024.0;

// Gives the shortest text that reads back as the same float, so the logged value can be compared
// character for character.
std::string FloatText(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}
}  // namespace

class SpectrumViewTest : public AudioTest {
protected:
    // A view turned 30 degrees about y, with a bar template that carries a renderer and material.
    Spectrum* MakeView(engine::AudioSource* source, int numSamples = 1024, bool withTemplate = true) {
        auto* viewObject = GameObject::Create("View", nullptr, false);
        // A rotation other than identity, since otherwise bars that ignored the view's rotation
        // would pass as well.
        viewObject->transform()->SetLocalRotation(engine::Transform::EulerToQuat({0.0f, 30.0f, 0.0f}));
        auto* view = viewObject->AddComponent<Spectrum>();
        view->asource = source;
        view->numSamples = numSamples;
        view->freq = 40;
        if (withTemplate) {
            auto* bar = Create("Bar");
            // The builder runs on each copy and gives it its own renderer, while all copies begin
            // with the same shared material.
            bar->SetBuilder([](GameObject& copy) {
                copy.AddComponent<engine::MeshFilter>();
                copy.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
                    engine::Materials::Get("Test/SpectrumBar", "Unlit"));
            });
            view->enem = bar;
        }
        viewObject->SetActive(true);
        return view;
    }
    // Right channel only: a full-scale sine centred on bin 40.
    static engine::ClipPtr RightSine() {
        // Samples are interleaved, left at even and right at odd indexes. Only the odd ones are
        // written, so the left channel stays silent for the whole second.
        std::vector<float> data(2 * 48000, 0.0f);
        for (std::size_t i = 0; i < 48000; ++i)
            data[2 * i + 1] = static_cast<float>(std::sin(2.0 * std::numbers::pi * kBin40Hz * i / 48000.0));
        return std::make_shared<engine::AudioClip>("right", 2, 48000, std::move(data));
    }
};

TEST_F(SpectrumViewTest, MakesBarsSp1ToSp254InARowUnderTheViewWithItsRotation) {
    // Bars need no source and exist as soon as the view is active, so no frame is stepped here.
    Spectrum* view = MakeView(nullptr);
    ASSERT_EQ(view->list.size(), 254u);
    EXPECT_EQ(view->list.front()->name(), "sp1");
    EXPECT_EQ(view->list.back()->name(), "sp254");
    for (std::size_t k = 0; k < view->list.size(); ++k) {
        engine::Transform* t = view->list[k]->transform();
        ASSERT_EQ(t->parent(), view->transform());
        // Index k holds the bar named k + 1 at that x: sp1 stands at 1 and sp254 at 254.
        EXPECT_EQ(t->localPosition(), glm::vec3(static_cast<float>(k + 1), 0.0f, 0.0f));
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(t->rotation(), view->transform()->rotation())), 1.0f, 1e-5f);
    }
    EXPECT_EQ(view->spectrum.size(), 1024u);
    EXPECT_EQ(view->volume.size(), 1024u);
}

TEST_F(SpectrumViewTest, BarsFollowTheChosenChannelsSpectrumAndTheChosenValueIsLogged) {
    auto* source = MakeSource();
    source->SetClip(RightSine());
    source->Play();
    for (int channel : {0, 1}) {
        SCOPED_TRACE(channel);
        logs.clear();
        Spectrum* view = MakeView(source);
        // Set after activation, which works because the channel is looked up on each read.
        view->channel = channel;
        Step(4);
        float peak = view->spectrum[40];
        // A full-scale sine reads about 0.5 in its own bin; channel 0 is the silent left side.
        EXPECT_NEAR(peak, channel == 1 ? 0.5f : 0.0f, 0.01f);
        // Heights and colours of a bar on the peak and of one far from it.
        for (std::size_t k : {std::size_t{40}, std::size_t{120}}) {
            // Bar and value share the index, so list[40], named sp41, shows bin 40. With s = 0.5
            // its height is 100, its red 50, and its green and blue 1 / 10 = 0.1. Should s be
            // exactly 0, both sides of the green and blue checks are infinite and still compare
            // equal.
            float s = view->spectrum[k];
            GameObject* bar = view->list[k];
            EXPECT_FLOAT_EQ(bar->transform()->localScale().y, s * 200.0f);
            EXPECT_FLOAT_EQ(bar->transform()->localScale().x, 1.0f);
            glm::vec4 c = bar->GetComponent<engine::MeshRenderer>()->material()->color();
            EXPECT_FLOAT_EQ(c.r, s * 100.0f);
            EXPECT_FLOAT_EQ(c.g, 1.0f / (s * 20.0f));
            EXPECT_FLOAT_EQ(c.b, 1.0f / (s * 20.0f));
            EXPECT_FLOAT_EQ(c.a, 1.0f);
        }
        // The waveform is that of the channel too.
        float loudest = 0.0f;
        for (float v : view->volume) loudest = std::max(loudest, std::abs(v));
        EXPECT_NEAR(loudest, channel == 1 ? 1.0f : 0.0f, 0.01f);
        ASSERT_FALSE(logs.empty());
        EXPECT_EQ(logs.back().second, "freq 40 = " + FloatText(peak));
        // Removed before the next channel, so that the last log line comes from one view only.
        engine::Destroy(view->gameObject());
        Step();
    }
    // Each bar coloured its own copy: the shared material is untouched.
    EXPECT_EQ(engine::Materials::Get("Test/SpectrumBar", "Unlit")->color(), glm::vec4(1.0f));
}

TEST_F(SpectrumViewTest, ReadSizesTheSourceRefusesOrThatLeaveBarsWithoutValuesShowNothing) {
    // 0 and -4 are no sizes at all, 128 and 253 have fewer values than the 254 bars, and 300 and
    // 2048 have enough but are refused by the source.
    for (int n : {0, -4, 128, 253, 300, 2048}) {
        SCOPED_TRACE(n);
        logs.clear();
        auto* source = MakeSource();
        Spectrum* view = MakeView(source, n);
        Step(3);
        EXPECT_TRUE(Logged(engine::LogLevel::Error, "Spectrum: numSamples " + std::to_string(n)));
        EXPECT_TRUE(view->list.empty());
        EXPECT_FALSE(view->enabled());
    }
    // The smallest accepted size still feeds all 254 bars.
    Spectrum* view = MakeView(MakeSource(), 256);
    Step(3);
    EXPECT_EQ(view->list.size(), 254u);
    EXPECT_TRUE(view->enabled());
}

// A missing template costs only the bars: the error is logged, the list stays empty, and reading
// and logging go on.
TEST_F(SpectrumViewTest, WithoutABarTemplateTheSpectrumIsStillReadAndLogged) {
    auto* source = MakeSource();
    source->SetClip(Sine(kBin40Hz, 48000));
    source->Play();
    Spectrum* view = MakeView(source, 1024, false);
    Step(4);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Spectrum: no bar template"));
    EXPECT_TRUE(view->list.empty());
    EXPECT_NEAR(view->spectrum[40], 0.5f, 0.01f);
    EXPECT_EQ(logs.back().second, "freq 40 = " + FloatText(view->spectrum[40]));
}
