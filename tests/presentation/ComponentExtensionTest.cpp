/*
 * Runs the child search from an Other component, which is not itself a Label, and compares the
 * texts of the labels it returns. The fixture grows a small tree with two labels on the root and
 * an inactive branch. Texts turns the found pointers into strings, so one comparison covers both
 * which labels came back and in what order.
 */
#include "presentation/ComponentExtension.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kel::Extensions {
namespace {

class Label : public engine::Component {
public:
    explicit Label(std::string text) : text(std::move(text)) {}
    std::string text;
};

class Other : public engine::Component {};

std::vector<std::string> Texts(const std::vector<Label*>& labels) {
    std::vector<std::string> texts;
    for (const Label* label : labels)
        texts.push_back(label->text);
    return texts;
}

class ComponentExtensionTest : public ::testing::Test {
protected:
    // root(Label "root", Label "root2", Other) / a(Label "a") / a1(Label "a1")
    //                                         / hidden(Label "hidden", inactive)
    //                                         / b(Label "b")
    void SetUp() override {
        root = engine::CreateObject("root");
        root->AddComponent<Label>("root");
        root->AddComponent<Label>("root2");
        // The searches start here. It shares the root object with two labels but is of another
        // type, so what is left out depends on the object and not on the asking component.
        other = root->AddComponent<Other>();
        engine::SceneObject* a = engine::CreateObject("a", &root->GetTransform());
        a->AddComponent<Label>("a");
        engine::CreateObject("a1", &a->GetTransform())->AddComponent<Label>("a1");
        engine::SceneObject* hidden = engine::CreateObject("hidden", &root->GetTransform());
        hidden->AddComponent<Label>("hidden");
        // Switched off after its label is added; "hidden" must then be missing from the result.
        hidden->SetActive(false);
        engine::CreateObject("b", &root->GetTransform())->AddComponent<Label>("b");
    }

    engine::Runtime runtime;
    engine::SceneObject* root = nullptr;
    Other* other = nullptr;
};

// Depth first, parent before child: "a1" comes before "b". "root2" stays although it sits on the
// same object as the dropped "root".
TEST_F(ComponentExtensionTest, LeavesOutOnlyTheObjectsOwnFirstComponent) {
    EXPECT_EQ(Texts(ComponentExtension::GetComponentsInChildrensWithoutParent<Label>(*other)),
              (std::vector<std::string>{"root2", "a", "a1", "b"}));
}

// Dropping the first hit without checking whose it is would lose "c" here.
TEST_F(ComponentExtensionTest, AnObjectWithoutOneOfItsOwnKeepsAllOfItsChildren) {
    engine::SceneObject* bare = engine::CreateObject("bare");
    Other* asker = bare->AddComponent<Other>();
    engine::CreateObject("c", &bare->GetTransform())->AddComponent<Label>("c");
    engine::CreateObject("d", &bare->GetTransform())->AddComponent<Label>("d");
    EXPECT_EQ(Texts(ComponentExtension::GetComponentsInChildrensWithoutParent<Label>(*asker)),
              (std::vector<std::string>{"c", "d"}));
}

} // namespace
} // namespace Kel::Extensions
