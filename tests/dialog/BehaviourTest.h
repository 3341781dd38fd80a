// The fixture of the behaviour suite: message boxes are answered through the
// seam and kept (the window's thread reports them while a test's driver may
// be reading), and the backend's driver is at hand.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "Wait.h"
#include "platform/dialog/MessageBoxSeam.h"

struct SeenBox {
    std::wstring text;
    std::wstring caption;
};

class BehaviourTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MessageBoxSeam::SetAutoAnswer(
            [this](const std::wstring& text, const std::wstring& caption) {
                std::lock_guard lock(m_mutex);
                m_boxes.push_back({text, caption});
            });
    }
    void TearDown() override { MessageBoxSeam::Clear(); }

    std::vector<SeenBox> Boxes() {
        std::lock_guard lock(m_mutex);
        return m_boxes;
    }

    static DialogDriver& driver() { return Driver(); }

  private:
    std::mutex m_mutex;
    std::vector<SeenBox> m_boxes;
};
