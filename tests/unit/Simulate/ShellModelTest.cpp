// The model of an element that another engine evaluates: it says it is a
// shell and stamps nothing.
#include <gtest/gtest.h>

#include "Simulate/KShellModel.h"
#include "support/HostCapture.h"

namespace {

class KTestShell : public KShellModel {
public:
    // The 3 handed to the base is the size GetYMatrix reports below, whose rows and columns the
    // test reads from index 1 through 3.
    KTestShell() : KShellModel(3) {}
};

class ShellModelTest : public zar::test::HostCaptureTest {};

TEST_F(ShellModelTest, AnswersTheShellQueryAndTheModelInterface) {
    auto* shell = new KTestShell;
    shell->AddRef();
    void* out = nullptr;
    ASSERT_EQ(shell->QueryInterface(IID_IKQuerryShell, &out), S_OK);
    EXPECT_EQ(static_cast<IKQuerryShell*>(out)->IsShell(), S_OK);
    static_cast<IKQuerryShell*>(out)->Release();
    ASSERT_EQ(shell->QueryInterface(IID_IKElectModel, &out), S_OK);
    EXPECT_EQ(out, static_cast<IKElectModel*>(shell));
    // This balances the reference the IKElectModel query took and leaves the count at one. The
    // failed query below adds none, so the last Release returns zero.
    shell->Release();
    EXPECT_EQ(shell->QueryInterface(IID_IKQuerryShell, nullptr), E_POINTER);
    // The null out pointer raised exactly one host assertion, naming ppvObject, which the fixture
    // captured.
    EXPECT_EQ(AssertionExpressions(), (std::vector<std::string>{"ppvObject"}));
    EXPECT_EQ(shell->Release(), 0u);
}

TEST_F(ShellModelTest, ItsAdmittanceIsTheUntouchedMatrix) {
    KTestShell shell;
    for (int row = 0; row < 3; ++row) {
        const KIndex point{row, 0};
        KComplex** rows = nullptr;
        int size = 0;
        ASSERT_EQ(shell.GetYMatrix(&point, &rows, &size), S_OK);
        ASSERT_EQ(size, 3);
        // Every entry for each of the three points must still be the default complex value.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) EXPECT_EQ(rows[i][j], (KComplex{}));
    }
}

}  // namespace
