/*
 * Turns a failed save request into the common warning dialog and tells the caller whether it did.
 */
#include "screens/SaveFailure.h"

#include "core/CGameManager.h"
#include "core/CSaveLoad.h"
#include "core/data/CStringParam.h"
#include "hud/CGIndCommonDialog.h"

bool OpenDialogIfSaveFailed(int requestId)
{
    // A negative id means no request, so it is rejected before GetResult sees it.
    if (requestId < 0 || CSaveLoad::GetResult(requestId) != CSaveLoad::FAILD)
        return false;
    const CStringParam& str = CGameManager::StringParam();
    CGIndCommonDialog::Open(CGIndCommonDialog::NONE, str.GetString(CStringParam::SAVEDATA_WARNING_TITLE),
                            str.GetString(CStringParam::SAVEDATA_WARNING_BODY));
    return true;
}
