#include "app/pages/page_factory.h"

namespace kvx {

PageWidget* CreatePageWidget(PageKind kind, QWidget* parent) {
    switch (kind) {
        default:
            (void)parent;
            return nullptr;
    }
}

}  // namespace kvx
