unit ToolButtons;

{ A tool button that remembers which drawing tool it stands for. }

interface

uses
  Classes, Controls, Buttons;

type
  TToolButtonKind = (tbkSelect, tbkCircle, tbkRectangle);

  TDemoToolButton = class(TSpeedButton)
  private
    FKind: TToolButtonKind;
    procedure SetKind(Value: TToolButtonKind);
  published
    property Kind: TToolButtonKind read FKind write SetKind default tbkSelect;
  end;

implementation

procedure TDemoToolButton.SetKind(Value: TToolButtonKind);
begin
  if FKind <> Value then
  begin
    FKind := Value;
    Invalidate;
  end;
end;

end.
