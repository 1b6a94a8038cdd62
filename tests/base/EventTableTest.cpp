/*
 * Checks the events of EventManager against a table, one raise at a time. Each row ties an event
 * to a Probe handler of the same payload shape, a call that raises it, and the payload expected in
 * the handler and in the trace. One Probe per row is subscribed before the first raise, so a call
 * that raises the wrong event shows up as a count on another row's Probe. After each raise the
 * test compares the counts, the payload heard and the single trace record.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "base/EventManager.h"

using namespace base;
using namespace engine;
using nlohmann::json;

namespace {
// Listens with one handler per payload shape and writes down what it heard, field by field.
struct Probe {
    int calls = 0;
    // The last payload as a JSON array with one element per field, empty for events without a
    // payload. Enums are stored as integers and objects by name, because JSON can hold neither
    // directly.
    json heard;
    void OnNone() { Hear(json::array()); }
    void OnIntro(AnimIntro g) { Hear({static_cast<int>(g)}); }
    void OnFail(AnimFail g) { Hear({static_cast<int>(g)}); }
    void OnCurve(TCurve c) { Hear({c.x, c.y}); }
    void OnColour(glm::vec4 c) { Hear({c.r, c.g, c.b, c.a}); }
    void OnFloat(float f) { Hear({f}); }
    void OnBlur(float f, bool enabled) { Hear({f, enabled}); }
    void OnAddSpeed(const AddSpeed& a) { Hear({a.decrease, a.sign}); }
    void OnInt(std::int32_t i) { Hear({i}); }
    void OnObject(GameObject* go) { Hear({go ? go->name() : "null"}); }
    void Hear(json what) {
        ++calls;
        heard = std::move(what);
    }
};

// The two payloads differ where the trace writes a value in another form: AnimIntro::end is heard
// as 1 but traced as "end".
struct Row {
    std::string name;
    std::function<void(Probe&)> subscribe;
    std::function<void(Probe&)> unsubscribe;
    std::function<void()> raise;
    json heard;
    json traced;
};

// A is deduced from both the event and the handler, so a handler whose parameters differ from the
// event's payload does not compile. The lambdas keep a reference to the event, which must outlive
// the row, as EventManager's static events do.
template <class... A>
Row MakeRow(Event<A...>& event, void (Probe::*handler)(A...), std::function<void()> raise, json heard, json traced) {
    return Row{event.name(),
               [&event, handler](Probe& p) { event.Subscribe(&p, handler); },
               [&event, handler](Probe& p) { event.Unsubscribe(&p, handler); },
               std::move(raise),
               std::move(heard),
               std::move(traced)};
}
}  // namespace

class EventTableTest : public TestWorld {};

TEST_F(EventTableTest, EachRaiseReachesOnlyItsOwnEventWithItsPayloadAndIsTraced) {
    using E = EventManager;
    GameObject* point = Create("PointPrefab");
    const std::vector<Row> rows = {
        MakeRow(E::OnAnimIntroEvent, &Probe::OnIntro, [] { E::DOAnimIntroEvent(AnimIntro::end); }, {1}, {"end"}),
        MakeRow(E::OnAnimFailEvent, &Probe::OnFail, [] { E::DOAnimFailEvent(AnimFail::start); }, {0}, {"start"}),
        MakeRow(
            E::OnPlayerStartEvent, &Probe::OnNone, [] { E::DOPlayerStartEvent(); }, json::array(), json::array()),
        MakeRow(
            E::OnPlayerJumpEvent, &Probe::OnNone, [] { E::DOPlayerJumpEvent(); }, json::array(), json::array()),
        MakeRow(
            E::OnGetPointEvent, &Probe::OnNone, [] { E::DOGetPointEvent(); }, json::array(), json::array()),
        MakeRow(
            E::OnReloadSceneEvent, &Probe::OnNone, [] { E::DOReloadSceneEvent(); }, json::array(), json::array()),
        MakeRow(
            E::OnDespawnPlatformEvent, &Probe::OnNone, [] { E::DODespawnPlatformEvent(); }, json::array(),
            json::array()),
        MakeRow(E::OnChangeCurve, &Probe::OnCurve,
                [] {
                    // Heard as two numbers but traced as one argument, an object with x and y. The
                    // fractions in this table are exact in binary, so a float widened to JSON's
                    // double still compares equal.
                    E::DOCurve(TCurve{1.5f, -2.0f});
                },
                {1.5, -2.0}, {{{"x", 1.5}, {"y", -2.0}}}),
        MakeRow(E::OnChangePlatformColor, &Probe::OnColour,
                [] {
                    // The handler records four separate channels, while the trace holds one
                    // argument that is itself an array of four.
                    E::DOPlatformColor({0.25f, 0.5f, 0.75f, 1.0f});
                },
                {0.25, 0.5, 0.75, 1.0}, {{0.25, 0.5, 0.75, 1.0}}),
        MakeRow(E::OnChangePointColor, &Probe::OnColour,
                [] {
                    E::DOPointColor({1.0f, 0.0f, 0.5f, 0.25f});
                },
                {1.0, 0.0, 0.5, 0.25}, {{1.0, 0.0, 0.5, 0.25}}),
        MakeRow(E::OnPointScale, &Probe::OnFloat, [] { E::DOPointScale(1.25f); }, {1.25}, {1.25}),
        MakeRow(E::OnMotionBlur, &Probe::OnBlur, [] { E::DOMotionBlur(0.5f, true); }, {0.5, true}, {0.5, true}),
        MakeRow(E::OnSetSpeed, &Probe::OnFloat, [] { E::DOSetSpeed(3.5f); }, {3.5}, {3.5}),
        MakeRow(E::OnSetAddSpeed, &Probe::OnAddSpeed, [] { E::DOSetAddSpeed(AddSpeed(2.5f, -1)); }, {2.5, -1},
                {{{"decrease", 2.5}, {"sign", -1}}}),
        MakeRow(E::OnSetPoint, &Probe::OnInt, [] { E::DOSetPoint(12); }, {12}, {12}),
        MakeRow(E::OnAddOnePoint, &Probe::OnObject, [point] { E::DOAddOnePoint(point); }, {"PointPrefab"},
                {"PointPrefab"}),
        MakeRow(E::OnDesactivatePointTrigger, &Probe::OnObject, [point] { E::DODesactivatePointTrigger(point); },
                {"PointPrefab"}, {"PointPrefab"}),
        MakeRow(E::OnSetComboCount, &Probe::OnInt, [] { E::DOSetComboCount(4); }, {4}, {4}),
    };

    std::vector<std::unique_ptr<Probe>> probes;
    for (auto& row : rows) {
        // Handlers are bound to the Probe's address, so each Probe sits on the heap and stays put
        // while the vector grows.
        probes.push_back(std::make_unique<Probe>());
        row.subscribe(*probes.back());
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        // Without this the records of earlier rows would still be there and the size check below
        // would fail from the second row on.
        traced.clear();
        for (auto& p : probes) p->calls = 0;

        rows[i].raise();

        for (size_t j = 0; j < probes.size(); ++j) EXPECT_EQ(probes[j]->calls, i == j ? 1 : 0) << rows[j].name;
        EXPECT_EQ(probes[i]->heard, rows[i].heard);
        auto events = Traced("event");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["name"], rows[i].name);
        EXPECT_EQ(events[0]["args"], rows[i].traced);
    }
    // The events outlive this test, so the handlers must go before the probes they point to are
    // destroyed.
    for (size_t i = 0; i < rows.size(); ++i) rows[i].unsubscribe(*probes[i]);
}
