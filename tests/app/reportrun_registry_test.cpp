/*
 * Checks that print forms can be registered, found and created by class name in any letter case.
 * The factories build a MarkedForm that returns its mark as the row count, so the test can tell
 * from printData() which factory made the form. The registry is a local object, so nothing
 * registered here reaches other tests.
 */
#include "app/core/appcontext.h"
#include "app/print/handover.h"
#include "app/print/reportrun_form.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

class MarkedForm final : public PrintForm
{
public:
    explicit MarkedForm(int mark)
        : m_mark(mark)
    { }
    report::Report *findReport(const QString &) override { return nullptr; }
    Data printData() const override { return {true, m_mark, {}}; }

private:
    int m_mark;
};

PrintFormRegistry::Factory factory(int mark)
{
    return [mark](AppContext &, const PrintRequest &, QObject *) {
        return std::make_unique<MarkedForm>(mark);
    };
}

TEST(PrintFormRegistry, CreatesByClassNameIgnoringCase)
{
    PrintFormRegistry registry;
    AppContext ctx;
    const PrintRequest request;
    registry.add(u"TfrmQ990001"_s, u"시험 양식"_s, factory(1));
    EXPECT_TRUE(registry.contains(u"tfrmq990001"_s));
    EXPECT_EQ(registry.caption(u"TFRMQ990001"_s), u"시험 양식"_s);
    auto form = registry.create(u"tfrmQ990001"_s, ctx, request, nullptr);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->printData().rows, 1);

    // A later registration under the same name replaces the factory.
    registry.add(u"TFRMQ990001"_s, u"바뀐 양식"_s, factory(2));
    // A row count of 2 proves that the second factory answers although the name was registered in
    // different letter case; the caption changes with it.
    EXPECT_EQ(registry.create(u"TfrmQ990001"_s, ctx, request, nullptr)->printData().rows, 2);
    EXPECT_EQ(registry.caption(u"TfrmQ990001"_s), u"바뀐 양식"_s);

    EXPECT_FALSE(registry.contains(u"TfrmQ990002"_s));
    // An unknown name yields null and an empty caption, which callers have to expect.
    EXPECT_EQ(registry.create(u"TfrmQ990002"_s, ctx, request, nullptr), nullptr);
    EXPECT_TRUE(registry.caption(u"TfrmQ990002"_s).isEmpty());
}

}   // namespace
}   // namespace korvo
