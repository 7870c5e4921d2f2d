unit Palette;

{ The colours new shapes take, one after the other. }

interface

uses
  Graphics;

type
  TColorEntry = record
    Name: string;
    Color: TColor;
  end;

const
  PaletteSize = 4;

function NextColor: TColor;
function ColorEntry(Index: Integer): TColorEntry;
procedure ResetPalette;

implementation

const
  Entries: array[0..PaletteSize - 1] of TColorEntry = (
    (Name: 'Sky'; Color: $00F0C080),
    (Name: 'Leaf'; Color: $0080D080),
    (Name: 'Sand'; Color: $0080D0F0),
    (Name: 'Rose'; Color: $00A080F0));

var
  Current: Integer = 0;

function NextColor: TColor;
begin
  Result := Entries[Current].Color;
  Current := (Current + 1) mod PaletteSize;
end;

function ColorEntry(Index: Integer): TColorEntry;
begin
  Result := Entries[Index mod PaletteSize];
end;

procedure ResetPalette;
begin
  Current := 0;
end;

end.
