#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/WeakRef.h"
#include "engine/ui/Button.h"
#include "hud/PanuScrollList.h"

#include <memory>
#include <string>

// What a list row with one button does when the list binds it: the object is named by the row it
// shows, so a replay can tap "<prefix><n>"; the row's record is taken from the list's argument (none
// when the argument is of another kind: false); and the button calls row.OnClick(), bound exactly
// once whichever rows the pooled object showed before (clickId keeps the listener between binds).
template <class Row, class DataT>
bool BindScrollRow(Row& row, engine::Button* button, int& clickId, std::shared_ptr<DataT>& data,
                   const std::string& namePrefix, int idx, const std::shared_ptr<PanuScrollListArg>& arg)
{
    row.GetGameObject()->SetName(namePrefix + std::to_string(idx));
    std::shared_ptr<DataT> bound = std::dynamic_pointer_cast<DataT>(arg);
    if (!bound)
    {
        data.reset();
        return false;
    }
    data = std::move(bound);
    if (button)
    {
        button->RemoveListener(clickId);
        engine::WeakRef<Row> self(&row);
        clickId = button->AddListener([self] {
            if (Row* r = self.Get())
                r->OnClick();
        });
    }
    return true;
}
